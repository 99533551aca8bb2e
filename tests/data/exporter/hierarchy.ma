//Maya ASCII 2020 scene
//Name: hierarchy.ma
// A mesh and a light under a parent that scales x by 2, turns 90 degrees about z and moves
// 10 along x, each with a translation of its own; the mesh also holds two UV sets and its
// current set is the second. Maya applies the child's matrix first: the corner (1, 0, 0)
// lands at (10, 4, 0), not at (11, 2, 0), and the light at (10, 6, 0), not at (13, 0, 0). The normal (1, 1, 1) goes by the inverse transpose
// to (-2, 1, 2) / 3, which the transposed matrix would turn to (1, -2, 2) / 3.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "parent";
	setAttr ".t" -type "double3" 10 0 0 ;
	setAttr ".r" -type "double3" 0 0 90 ;
	setAttr ".s" -type "double3" 2 1 1 ;
createNode transform -n "slope" -p "parent";
	setAttr ".t" -type "double3" 1 0 0 ;
createNode mesh -n "slopeShape" -p "slope";
	setAttr -s 2 ".uvst";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 3 ".uvst[0].uvsp[0:2]" -type "float2" 0 0 1 0 0 1;
	setAttr ".uvst[1].uvsn" -type "string" "second";
	setAttr -s 3 ".uvst[1].uvsp[0:2]" -type "float2" 0.25 0.5 0.75 0.5 0.25 1;
	setAttr ".cuvs" -type "string" "second";
	setAttr -s 3 ".vt[0:2]"  1 0 0 0 1 0 0 0 1;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2
		mu 0 3 0 1 2
		mu 1 3 0 1 2;
createNode transform -n "lamp" -p "parent";
	setAttr ".t" -type "double3" 3 0 0 ;
createNode pointLight -n "lampShape" -p "lamp";
// End of hierarchy.ma
