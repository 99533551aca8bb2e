//Maya ASCII 2018 scene
//Name: leg.ma
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "leg";
createNode mesh -n "legShape" -p "leg";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode lambert -n "wood";
createNode shadingEngine -n "woodSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
connectAttr "wood.oc" "woodSG.ss";
connectAttr "legShape.iog" "woodSG.dsm" -na;
// End of leg.ma
