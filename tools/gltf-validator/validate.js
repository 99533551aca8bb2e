// validate.js FILE...: Khronos' glTF-Validator on each .gltf or .glb, with the files it
// names read from beside it. Prints one line per file and every error and warning; exits 1
// when any file has an error or a warning, 2 when the validator cannot be loaded.
'use strict';
const fs = require('fs');
const path = require('path');
let validator;
try {
    validator = require('gltf-validator');
} catch (e) {
    console.error('validate.js: gltf-validator is not installed (npm ci in ' + __dirname + ')');
    process.exit(2);
}

async function validate(file) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
        uri: path.basename(file),
        maxIssues: 0,
        writeTimestamp: false,
        externalResourceFunction: (uri) => new Promise((resolve, reject) => {
            fs.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri)), (error, data) => {
                if (error)
                    reject(error.toString());
                else
                    resolve(new Uint8Array(data));
            });
        }),
    });
    const issues = report.issues;
    console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                `${issues.numInfos} infos, ${issues.numHints} hints`);
    for (const message of issues.messages)
        if (message.severity <= 1)
            console.log(`  ${message.severity == 0 ? 'error' : 'warning'} ${message.code} ${message.pointer || ''}: ${message.message}`);
    return issues.numErrors + issues.numWarnings == 0;
}

(async () => {
    let clean = true;
    for (const file of process.argv.slice(2)) {
        try {
            clean = (await validate(file)) && clean;
        } catch (error) {
            console.log(`${file}: the validator could not read it: ${error}`);
            clean = false;
        }
    }
    process.exit(clean ? 0 : 1);
})();
