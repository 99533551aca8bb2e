//Maya ASCII 2018 scene
//Name: binary.ma
// References of kinds other than Maya ASCII.
file -rdi 1 -ns "robot" -rfn "robotRN" -typ "mayaBinary" "C:/Users/someone/MyGame/assets/robot.mb";
file -rdi 1 -ns "chair" -rfn "chairRN" -typ "FBX" "C:/Users/someone/MyGame/assets/chair.fbx";
file -r -ns "robot" -dr 1 -rfn "robotRN" -typ "mayaBinary" "C:/Users/someone/MyGame/assets/robot.mb";
file -r -ns "chair" -dr 1 -rfn "chairRN" -typ "FBX" "C:/Users/someone/MyGame/assets/chair.fbx";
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
lockNode -l 1 ;
createNode reference -n "chairRN";
lockNode -l 1 ;
connectAttr "floorShape.iog" ":initialShadingGroup.dsm" -na;
// End of binary.ma
