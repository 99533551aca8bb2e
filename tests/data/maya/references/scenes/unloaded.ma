//Maya ASCII 2018 scene
//Name: unloaded.ma
// A reference that was unloaded when the scene was saved: -dr 1 on its preload line.
file -rdi 1 -ns "robot" -dr 1 -rfn "robotRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/robot.ma";
file -r -ns "robot" -dr 1 -rfn "robotRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/robot.ma";
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "stage";
	setAttr ".t" -type "double3" 0 0 5 ;
createNode mesh -n "floorShape" -p "stage";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode reference -n "robotRN";
	setAttr ".ed" -type "dataReferenceEdits" 
		"robotRN"
		"robotRN" 1
		2 "|robot:robot" "translate" " -type \"double3\" 10 0 0";
lockNode -l 1 ;
connectAttr "floorShape.iog" ":initialShadingGroup.dsm" -na;
// End of unloaded.ma
