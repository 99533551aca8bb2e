//Maya ASCII 5.0 scene
createNode mesh -n "m";
	setAttr ".vt[5:0]" 0 0 0;
	setAttr ".vt[0:1000000000]" 1 2 3;
	setAttr -s 2000000000 ".ed[0:1]" 0 9 0 1 2 0;
	setAttr ".fc[0]" -type "polyFaces" f 3 0 1 7 mu 0 3 0 1 99;
