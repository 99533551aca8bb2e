//Maya ASCII 5.0 scene
createNode mesh -n "m";
	setAttr -s 2 ".vt[0:5]" 0 0 0 1 0 0 0 1 0 1 1 0 2 2 0 3 3 0;
	setAttr -s 3 ".ed[0:2]" 0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" f 3 0 1 2;
