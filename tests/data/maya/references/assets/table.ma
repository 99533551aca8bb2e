//Maya ASCII 2018 scene
//Name: table.ma
// A board in metres on the default shading group, and a leg it references and moves.
file -rdi 1 -ns "leg" -rfn "legRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/parts/leg.ma";
file -r -ns "leg" -dr 1 -rfn "legRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/parts/leg.ma";
requires maya "2018";
currentUnit -l meter -a degree -t film;
createNode transform -n "board";
	setAttr ".t" -type "double3" 0 0 -0.1 ;
createNode mesh -n "boardShape" -p "board";
	setAttr -s 4 ".vt[0:3]"  0 0 0 0.02 0 0 0.02 0.02 0 0 0.02 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode reference -n "legRN";
	setAttr ".ed" -type "dataReferenceEdits" 
		"legRN"
		"legRN" 1
		2 "|leg:leg" "translate" " -type \"double3\" 0.05 0 0";
lockNode -l 1 ;
connectAttr "boardShape.iog" ":initialShadingGroup.dsm" -na;
// End of table.ma
