//Maya ASCII 2018 scene
//Name: loop.ma
// loopA.ma references loopB.ma, which references loopA.ma again.
file -rdi 1 -ns "a" -rfn "aRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/loopA.ma";
file -r -ns "a" -dr 1 -rfn "aRN" -typ "mayaAscii" "C:/Users/someone/MyGame/assets/loopA.ma";
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "stage";
	setAttr ".t" -type "double3" 0 0 5 ;
createNode mesh -n "floorShape" -p "stage";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
createNode reference -n "aRN";
lockNode -l 1 ;
// End of loop.ma
