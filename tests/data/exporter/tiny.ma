//Maya ASCII 2020 scene
//Name: tiny.ma
// A triangle under a very small uniform scale: its normal keeps pointing up (+y), however
// small the matrix that carries it.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "speck";
	setAttr ".s" -type "double3" 1e-16 1e-16 1e-16 ;
createNode mesh -n "speckShape" -p "speck";
	setAttr -s 3 ".vt[0:2]"  0 0 0 0 0 1 1 0 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
// End of tiny.ma
