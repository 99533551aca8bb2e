//Maya ASCII 2018 scene
//Name: missing.ma
// A reference to a file that exists nowhere, with edits and a shader assignment through it.
file -rdi 1 -ns "ghost" -rfn "ghostRN" -typ "mayaAscii" "D:/nowhere/ghost.ma";
file -r -ns "ghost" -dr 1 -rfn "ghostRN" -typ "mayaAscii" "D:/nowhere/ghost.ma";
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "stage";
	setAttr ".t" -type "double3" 0 0 5 ;
createNode mesh -n "floorShape" -p "stage";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode reference -n "ghostRN";
	setAttr ".ed" -type "dataReferenceEdits" 
		"ghostRN"
		"ghostRN" 2
		2 "|ghost:body" "translate" " -type \"double3\" 10 0 0"
		5 4 "ghostRN" "ghost:shinySG.dagSetMembers" "ghostRN.placeHolderList[1]" "";
lockNode -l 1 ;
connectAttr "floorShape.iog" "ghostRN.phl[1]";
// End of missing.ma
