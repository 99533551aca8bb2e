//Maya ASCII 5.0 scene
createNode mesh -n "m";
	setAttr -s 4 ".vt[0:3]" 0 0 0 1 0 0 0 1 0 1 1 0;
	setAttr -s 4 ".ed[0:3]" 0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 2 ".fc[0:1]" -type "polyFaces" f 3 0 2 1 f 4 0 1 2 3;
setAttr ".vt[0]" 1 2 3