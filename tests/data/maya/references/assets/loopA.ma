//Maya ASCII 2018 scene
//Name: loopA.ma
file -rdi 1 -ns "b" -rfn "bRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/loopB.ma";
file -r -ns "b" -dr 1 -rfn "bRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/loopB.ma";
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "a";
	setAttr ".t" -type "double3" 0 0 1 ;
createNode mesh -n "aShape" -p "a";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode reference -n "bRN";
lockNode -l 1 ;
// End of loopA.ma
