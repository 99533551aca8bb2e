//Maya ASCII 2020 scene
//Name: meshes.ma
// A translated quad with UVs and its intermediate input shape, a triangle without UVs whose
// shader gets no record, and a node type that writes nothing.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "quad";
	setAttr ".t" -type "double3" 1 2 3 ;
createNode mesh -n "quadShape" -p "quad";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 4 ".uvst[0].uvsp[0:3]" -type "float2" 0 0 1 0 1 1 0 1;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3
		mu 0 4 0 1 2 3;
createNode mesh -n "quadShapeOrig" -p "quad";
	setAttr ".io" yes;
	setAttr -s 3 ".vt[0:2]"  0 0 0 1 0 0 0 1 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode locator -n "markerShape" -p "quad";
createNode transform -n "tri";
createNode mesh -n "triShape" -p "tri";
	setAttr -s 3 ".vt[0:2]"  0 0 0 2 0 0 0 0.5 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode phongE -n "phongE1";
createNode shadingEngine -n "phongE1SG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
connectAttr "quadShape.iog" ":initialShadingGroup.dsm" -na;
connectAttr "phongE1.oc" "phongE1SG.ss";
connectAttr "triShape.iog" "phongE1SG.dsm" -na;
// End of meshes.ma
