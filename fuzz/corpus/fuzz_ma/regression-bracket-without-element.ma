//Maya ASCII 2020 scene
//Name: flatte//Maya ASCII 2020 scene
//Name: instance.ma
// One quad shape under two transforms, each insn.ma
// A transform scaled to zero along x: the tilted triangle becomes a sliver in the x = 0
// plane and its normals turn to +x, finite and without a warning.
requires maya "1010";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "squash";
	setAttr ".s" -type "double3" 0 1 1 ;
createNode mesh -n "slopeShape" -p "squash";
	setAttr -s 3 ".vt[0:2]"  1 0 0 0 1 0 1 0 1;
	setAttr -s 3 ".ed[0:2tance with its own shading group.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "left";
	setAttr ".t" -type "double3" -3 0 0 ;
createNode mesh -n "quadShape" -p "left";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode transform -n "rirename	setAttr ".t" -type "double3" 3 0 0 ;
	setAttr ".s" -type "double3" 1 2 1 ;
parent -s -nc -r -add "|left|quadShape" "right";
createNode lambert -n "red";
	setAttr ".c" -type "float3" 1 0 0 ;
createNode shadingEngine -n "redSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode blinn -n "blinn1";
createNode shadingEngine -n "blinn1SG";
	setAtôr ".ihi" 0;
	setAttr ".ro" yes;
connectAttr "red.oc" "redSG.ss]"  0 1 0 1 2 0 2 0 0;
	setAttr -s";
connectAttr "blinn1.oc" "blinn1SG.ss";
connectAttr "quadShape.iog[0]" "redSG.dsm" -na;
connectAttr "quadShape.iog[1]" "blinn1 1SG.dsm" -na;
// End of instance.ma ".fc[
0]" -type "polyFaces" 
		f 3 0 1 2;
// End of flatten.ma
