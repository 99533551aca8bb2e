//Maya ASCII 2017 scene
//Name: extrude-match.ma
requires maya "2017";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "pCube1";
	setAttr ".t" -type "double3" 0 0 10 ;
createNode mesh -n "pCubeShape1" -p "pCube1";
createNode polyCube -n "polyCube1";
	setAttr ".cuv" 4;
createNode polyExtrudeFace -n "polyExtrudeFace1";
	setAttr ".ics" -type "componentList" 1 "f[1]";
	setAttr ".ix" -type "matrix" 1 0 0 0 0 1 0 0 0 0 1 0 0 0 10 1;
	setAttr ".ws" yes;
	setAttr ".lt" -type "double3" 0 0 1 ;
	setAttr ".cbn" -type "double3" -0.5 0.5 9.5 ;
	setAttr ".cbx" -type "double3" 0.5 0.5 10.5 ;
createNode polyExtrudeFace -n "polyExtrudeFace2";
	setAttr ".ics" -type "componentList" 1 "f[6]";
	setAttr ".ix" -type "matrix" 1 0 0 0 0 1 0 0 0 0 1 0 0 0 10 1;
	setAttr ".ws" yes;
	setAttr ".cbn" -type "double3" -0.5 0.5 10.5 ;
	setAttr ".cbx" -type "double3" 0.5 1.5 10.5 ;
connectAttr "polyCube1.out" "polyExtrudeFace1.ip";
connectAttr "pCubeShape1.wm" "polyExtrudeFace1.mp";
connectAttr "polyExtrudeFace1.out" "polyExtrudeFace2.ip";
connectAttr "pCubeShape1.wm" "polyExtrudeFace2.mp";
connectAttr "polyExtrudeFace2.out" "pCubeShape1.i";
