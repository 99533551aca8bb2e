//Maya ASCII 2020 scene
//Name: flatten.ma
// A transform scaled to zero along x: the tilted triangle becomes a sliver in the x = 0
// plane and its normals turn to +x, finite and without a warning.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "squash";
	setAttr ".s" -type "double3" 0 1 1 ;
createNode mesh -n "slopeShape" -p "squash";
	setAttr -s 3 ".vt[0:2]"  1 0 0 0 1 0 1 0 1;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
// End of flatten.ma
