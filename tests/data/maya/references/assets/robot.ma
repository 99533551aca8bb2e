//Maya ASCII 2018 scene
//Name: robot.ma
// A robot of one quad with two shaders of its own; the default camera it writes is shared.
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -s -n "persp";
	setAttr ".t" -type "double3" 28 21 28 ;
createNode camera -s -n "perspShape" -p "persp";
createNode transform -n "robot";
	setAttr ".t" -type "double3" 0 1 0 ;
createNode mesh -n "bodyShape" -p "robot";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode transform -n "arm" -p "shoulder";
createNode lambert -n "steel";
createNode shadingEngine -n "steelSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode lambert -n "rust";
createNode shadingEngine -n "rustSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
connectAttr "steel.oc" "steelSG.ss";
connectAttr "rust.oc" "rustSG.ss";
connectAttr "bodyShape.iog" "steelSG.dsm" -na;
connectAttr "steelSG.pa" ":renderPartition.st" -na;
connectAttr "rustSG.pa" ":renderPartition.st" -na;
connectAttr "steel.msg" ":defaultShaderList1.s" -na;
connectAttr "rust.msg" ":defaultShaderList1.s" -na;
// End of robot.ma
