//Maya ASCII 2020 scene
//Name: names.ma
// Node names holding white space, which Maya would never hand out: each is written as one
// token, and the face still finds its material by the real name.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode blinn -n "glossy red";
createNode shadingEngine -n "red SG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode transform -n "tri";
createNode mesh -n "tri shape" -p "tri";
	setAttr -s 3 ".vt[0:2]"  0 0 0 1 0 0 0 1 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode transform -n "lamp";
createNode pointLight -n "desk	lamp" -p "lamp";
connectAttr "glossy red.oc" "red SG.ss";
connectAttr "tri shape.iog" "red SG.dsm" -na;
// End of names.ma
