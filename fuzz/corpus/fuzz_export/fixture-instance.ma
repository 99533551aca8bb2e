//Maya ASCII 2020 scene
//Name: instance.ma
// One quad shape under two transforms, each instance with its own shading group.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "left";
	setAttr ".t" -type "double3" -3 0 0 ;
createNode mesh -n "quadShape" -p "left";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode transform -n "right";
	setAttr ".t" -type "double3" 3 0 0 ;
	setAttr ".s" -type "double3" 1 2 1 ;
parent -s -nc -r -add "|left|quadShape" "right";
createNode lambert -n "red";
	setAttr ".c" -type "float3" 1 0 0 ;
createNode shadingEngine -n "redSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode blinn -n "blinn1";
createNode shadingEngine -n "blinn1SG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
connectAttr "red.oc" "redSG.ss";
connectAttr "blinn1.oc" "blinn1SG.ss";
connectAttr "quadShape.iog[0]" "redSG.dsm" -na;
connectAttr "quadShape.iog[1]" "blinn1SG.dsm" -na;
// End of instance.ma
