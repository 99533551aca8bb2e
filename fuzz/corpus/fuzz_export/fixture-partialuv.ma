//Maya ASCII 2020 scene
//Name: partialuv.ma
// A quad with UVs beside a triangle without any: the triangle's corners take UV 0, not the
// quad's last one.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "part";
createNode mesh -n "partShape" -p "part";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 4 ".uvst[0].uvsp[0:3]" -type "float2" 0 0 1 0 1 1 0 1;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 5 ".vt[0:4]"  0 0 0 1 0 0 1 1 0 0 1 0 2 0 0;
	setAttr -s 6 ".ed[0:5]"  0 1 0 1 2 0 2 3 0 3 0 0 1 4 0 4 2 0;
	setAttr -s 2 ".fc[0:1]" -type "polyFaces" 
		f 4 0 1 2 3
		mu 0 4 0 1 2 3
		f 3 4 5 -2;
// End of partialuv.ma
