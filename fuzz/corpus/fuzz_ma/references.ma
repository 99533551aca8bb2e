//Maya ASCII 2018 scene
//Name: references.ma
file -rdi 1 -ns "rig" -rfn "rigRN" -typ "mayaAscii" "C:/nowhere/rig.ma";
file -rdi 2 -ns "sub" -dr 1 -rfn "rig:subRN" -typ "mayaAscii" "C:/nowhere/sub.ma";
file -r -ns "rig" -dr 1 -rfn "rigRN" -typ "mayaAscii" "C:/nowhere/rig.ma";
file -r -ns "bin" -dr 1 -rfn "binRN" -typ "mayaBinary" "C:/nowhere/bin.mb";
createNode transform -n "stage";
createNode mesh -n "floorShape" -p "stage";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" f 4 0 1 2 3;
createNode reference -n "rigRN";
	setAttr ".phl[1]" 0;
	setAttr ".ed" -type "dataReferenceEdits" 
		"rigRN"
		"rigRN" 0
		"rigRN" 4
		0 "|rig:a" "|stage" "-s -r "
		2 "|rig:a" "translate" " -type \"double3\" 1 2 3"
		3 "rig:a.msg" ":initialShadingGroup.groupNodes" "-na"
		5 4 "rigRN" "rig:aSG.dagSetMembers" "rigRN.placeHolderList[1]" "";
connectAttr "floorShape.iog" "rigRN.phl[1]";
// End of references.ma
