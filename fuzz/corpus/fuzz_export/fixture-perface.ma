//Maya ASCII 2020 scene
//Name: perface.ma
// A strip of three quads: the first face in one shading group, the last in another, the
// middle one in none.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "strip";
createNode mesh -n "stripShape" -p "strip";
	setAttr -s 2 ".iog[0].og";
	setAttr ".iog[0].og[0].gcl" -type "componentList" 1 "f[0]";
	setAttr ".iog[0].og[1].gcl" -type "componentList" 1 "f[2]";
	setAttr -s 8 ".vt[0:7]"  0 0 0 1 0 0 2 0 0 3 0 0 0 1 0 1 1 0 2 1 0 3 1 0;
	setAttr -s 10 ".ed[0:9]"  0 1 0 1 5 0 5 4 0 4 0 0 1 2 0 2 6 0 6 5 0 2 3 0 3 7 0 7 6 0;
	setAttr -s 3 ".fc[0:2]" -type "polyFaces" 
		f 4 0 1 2 3
		f 4 4 5 6 -2
		f 4 7 8 9 -6;
createNode lambert -n "red";
createNode shadingEngine -n "redSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode blinn -n "blinn1";
createNode shadingEngine -n "blinn1SG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode groupId -n "groupId1";
	setAttr ".ihi" 0;
createNode groupId -n "groupId2";
	setAttr ".ihi" 0;
connectAttr "red.oc" "redSG.ss";
connectAttr "blinn1.oc" "blinn1SG.ss";
connectAttr "groupId1.id" "stripShape.iog.og[0].gid";
connectAttr "groupId2.id" "stripShape.iog.og[1].gid";
connectAttr "stripShape.iog.og[0]" "redSG.dsm" -na;
connectAttr "stripShape.iog.og[1]" "blinn1SG.dsm" -na;
connectAttr "groupId1.msg" "redSG.gn" -na;
connectAttr "groupId2.msg" "blinn1SG.gn" -na;
// End of perface.ma
