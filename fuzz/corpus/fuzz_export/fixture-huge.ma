//Maya ASCII 2020 scene
//Name: huge.ma
// A scale beyond the range of 32-bit floats, which the viewer reads: the vertex it throws
// out of range is written as the origin, with a warning; the light beyond it sits at the
// origin too.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "far";
	setAttr ".s" -type "double3" 1e+39 1 1 ;
createNode mesh -n "farShape" -p "far";
	setAttr -s 3 ".vt[0:2]"  0 0 0 10 0 0 0 1 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode transform -n "away";
	setAttr ".t" -type "double3" 1e+40 2 3 ;
createNode pointLight -n "awayShape" -p "away";
// End of huge.ma
