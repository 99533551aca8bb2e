//Maya ASCII 2020 scene
//Name: registry.ma
// Shader names A, B, A, C, Red, red: the repeated A is renamed A1, as Maya names it, and gets a
// number of its own; names differing in case are two materials. Each triangle of one mesh is
// in the shading group of one of them.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode lambert -n "A";
createNode lambert -n "B";
createNode lambert -n "A";
createNode lambert -n "C";
createNode lambert -n "Red";
createNode lambert -n "red";
createNode transform -n "four";
createNode mesh -n "fourShape" -p "four";
	setAttr -s 4 ".iog[0].og";
	setAttr ".iog[0].og[0].gcl" -type "componentList" 1 "f[0]";
	setAttr ".iog[0].og[1].gcl" -type "componentList" 1 "f[1]";
	setAttr ".iog[0].og[2].gcl" -type "componentList" 1 "f[2]";
	setAttr ".iog[0].og[3].gcl" -type "componentList" 1 "f[3]";
	setAttr -s 12 ".vt[0:11]"  0 0 0 1 0 0 0 1 0 1 0 0 2 0 0 1 1 0
		 2 0 0 3 0 0 2 1 0 3 0 0 4 0 0 3 1 0;
	setAttr -s 12 ".ed[0:11]"  0 1 0 1 2 0 2 0 0 3 4 0 4 5 0 5 3 0
		 6 7 0 7 8 0 8 6 0 9 10 0 10 11 0 11 9 0;
	setAttr -s 4 ".fc[0:3]" -type "polyFaces" 
		f 3 0 1 2
		f 3 3 4 5
		f 3 6 7 8
		f 3 9 10 11;
createNode shadingEngine -n "sgA";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode shadingEngine -n "sgB";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode shadingEngine -n "sgC";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode shadingEngine -n "sgred";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
connectAttr "A.oc" "sgA.ss";
connectAttr "fourShape.iog.og[0]" "sgA.dsm" -na;
connectAttr "B.oc" "sgB.ss";
connectAttr "fourShape.iog.og[1]" "sgB.dsm" -na;
connectAttr "C.oc" "sgC.ss";
connectAttr "fourShape.iog.og[2]" "sgC.dsm" -na;
connectAttr "red.oc" "sgred.ss";
connectAttr "fourShape.iog.og[3]" "sgred.dsm" -na;
// End of registry.ma
