//Maya ASCII 2018 scene
//Name: set.ma
// A set referencing the robot twice and a table that references a leg; paths from another machine.
file -rdi 1 -ns "robotA" -rfn "robotARN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/robot.ma";
file -rdi 1 -ns "robotB" -rfn "robotBRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/robot.ma";
file -rdi 1 -ns "table" -rfn "tableRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/table.ma";
file -rdi 2 -ns "leg" -rfn "table:legRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/parts/leg.ma";
file -r -ns "robotA" -dr 1 -rfn "robotARN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/robot.ma";
file -r -ns "robotB" -dr 1 -rfn "robotBRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/robot.ma";
file -r -ns "table" -dr 1 -rfn "tableRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/table.ma";
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "stage";
	setAttr ".t" -type "double3" 0 0 5 ;
createNode mesh -n "floorShape" -p "stage";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode lambert -n "paint";
createNode shadingEngine -n "paintSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode reference -n "robotARN";
	setAttr ".phl[1]" 0;
	setAttr ".ed" -type "dataReferenceEdits" 
		"robotARN"
		"robotARN" 0
		"robotARN" 5
		2 "|robotA:robot" "translate" " -type \"double3\" 10 0 0"
		2 "|robotA:ghost" "translate" " -type \"double3\" 1 0 0"
		3 "|robotA:robot|robotA:bodyShape.instObjGroups" "robotA:rustSG.dagSetMembers" "-na"
		5 4 "robotARN" "robotA:steelSG.dagSetMembers" "robotARN.placeHolderList[1]" ""
		5 3 "robotARN" "|robotA:gone|robotA:goneShape.instObjGroups" "robotARN.placeHolderList[2]" "";
	setAttr ".ptag" -type "string" "";
lockNode -l 1 ;
createNode reference -n "robotBRN";
	setAttr ".phl[1]" 0;
	setAttr ".ed" -type "dataReferenceEdits" 
		"robotBRN"
		"robotBRN" 2
		0 "|robotB:robot" "|stage" "-s -r "
		5 3 "robotBRN" "|stage|robotB:robot|robotB:bodyShape.instObjGroups" "robotBRN.placeHolderList[1]" "";
lockNode -l 1 ;
createNode reference -n "tableRN";
	setAttr ".ed" -type "dataReferenceEdits" 
		"tableRN"
		"tableRN" 0;
lockNode -l 1 ;
connectAttr "paint.oc" "paintSG.ss";
connectAttr "floorShape.iog" "robotARN.phl[1]";
connectAttr "robotARN.phl[2]" "paintSG.dsm" -na;
connectAttr "robotBRN.phl[1]" "paintSG.dsm" -na;
connectAttr "paintSG.pa" ":renderPartition.st" -na;
// End of set.ma
