//Maya ASCII 5.0 scene
createNode transform -n "cafÃ©";
createNode transform -n "naïve";
setAttr ".t" -type "double3" (1 + 2) 0 0;
createNode mesh -n "unterminated
setAttr ".vt[0]" 1 2 3
