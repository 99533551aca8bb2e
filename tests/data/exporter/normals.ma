//Maya ASCII 2020 scene
//Name: normals.ma
// Normals under a non-uniform scale, and locked zero normals on a face with an area and on
// one without; the last mesh has a single one, which is still reported.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "stretch";
	setAttr ".s" -type "double3" 2 1 1 ;
createNode mesh -n "slopeShape" -p "stretch";
	setAttr -s 3 ".vt[0:2]"  1 0 0 0 1 0 1 0 1;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode transform -n "flat";
createNode mesh -n "flatShape" -p "flat";
	setAttr -s 3 ".vt[0:2]"  0 0 0 0 0 1 1 0 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
	setAttr -s 3 ".n[0:2]" -type "float3"  0 0 0 0 0 0 0 0 0;
createNode transform -n "line";
createNode mesh -n "lineShape" -p "line";
	setAttr -s 3 ".vt[0:2]"  0 0 0 1 0 0 2 0 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
	setAttr -s 3 ".n[0:2]" -type "float3"  0 0 0 0 0 0 0 0 0;
createNode transform -n "corner";
createNode mesh -n "cornerShape" -p "corner";
	setAttr -s 3 ".vt[0:2]"  0 0 0 1 0 0 0 1 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
	setAttr -s 3 ".n[0:2]" -type "float3"  0 0 0 0 0 1 0 0 1;
// End of normals.ma
