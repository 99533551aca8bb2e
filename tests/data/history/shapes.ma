//Maya ASCII 2017 scene
//Name: shapes.ma
requires maya "2017";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "pCube1";
createNode mesh -n "pCubeShape1" -p "pCube1";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr ".uvst[1].uvsn" -type "string" "lightmap";
	setAttr ".cuvs" -type "string" "lightmap";
createNode mesh -n "pCubeShape1Orig" -p "pCube1";
	setAttr ".io" yes;
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 14 ".uvst[0].uvsp[0:13]" -type "float2" 0.375 0 0.625 0 0.375
		 0.25 0.625 0.25 0.375 0.5 0.625 0.5 0.375 0.75 0.625 0.75 0.375 1 0.625 1 0.875 0
		 0.875 0.25 0.125 0 0.125 0.25;
	setAttr ".uvst[1].uvsn" -type "string" "lightmap";
	setAttr -s 4 ".uvst[1].uvsp[0:3]" -type "float2" 0 0 0.5 0 0.5 0.5 0 0.5;
	setAttr ".cuvs" -type "string" "lightmap";
	setAttr -s 8 ".vt[0:7]"  -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5
		 -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;
	setAttr -s 12 ".ed[0:11]"  0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0
		 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
	setAttr -s 6 -ch 24 ".fc[0:5]" -type "polyFaces" 
		f 4 0 5 -2 -5
		mu 0 4 0 1 3 2
		mu 1 4 0 1 2 3
		f 4 1 7 -3 -7
		mu 0 4 2 3 5 4
		mu 1 4 0 1 2 3
		f 4 2 9 -4 -9
		mu 0 4 4 5 7 6
		mu 1 4 0 1 2 3
		f 4 3 11 -1 -11
		mu 0 4 6 7 9 8
		mu 1 4 0 1 2 3
		f 4 -12 -10 -8 -6
		mu 0 4 1 10 11 3
		mu 1 4 0 1 2 3
		f 4 10 4 6 8
		mu 0 4 12 0 2 13
		mu 1 4 3 2 1 0;
createNode polyTweak -n "polyTweak1";
createNode transform -n "a";
createNode mesh -n "aShape" -p "a";
	setAttr ".uvst[0].uvsn" -type "string" "aMap";
	setAttr ".cuvs" -type "string" "aMap";
	setAttr ".pt[0]" -type "float3" 0 10 0 ;
createNode transform -n "b";
createNode mesh -n "bShape" -p "b";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
createNode polyCube -n "polyCube2";
connectAttr "pCubeShape1Orig.w" "polyTweak1.ip";
connectAttr "polyTweak1.out" "pCubeShape1.i";
connectAttr "polyCube2.out" "aShape.i";
connectAttr "polyCube2.out" "bShape.i";
connectAttr "pCubeShape1.iog" ":initialShadingGroup.dsm" -na;
connectAttr "aShape.iog" ":initialShadingGroup.dsm" -na;
connectAttr "bShape.iog" ":initialShadingGroup.dsm" -na;
// End of shapes.ma
