//Maya ASCII 2020 scene
//Name: features.ma
// What only the glTF output shows: a sheared transform, a hidden one, a concave polygon with
// two UV sets, transparency and incandescence (a factor, a texture), textures as PNG (kept),
// TGA (converted) and a missing file (twice, with a transparency texture the second time), a
// colour texture with a transparency texture, placements (repeat and offset; a rotation),
// a spot and an area light.
// The L's outline starts at a corner from which a fan would leave it. The test writes
// color.png, color.tga and mask.png beside it.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "sheared";
	setAttr ".t" -type "double3" 0 0 -100 ;
	setAttr ".sh" -type "double3" 0.5 0 0 ;
createNode mesh -n "shearShape" -p "sheared";
	setAttr -s 3 ".vt[0:2]"  0 0 0 100 0 0 0 100 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode transform -n "hidden";
	setAttr ".v" no;
createNode mesh -n "hiddenShape" -p "hidden";
	setAttr -s 3 ".vt[0:2]"  0 0 0 1 0 0 0 1 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode transform -n "ell";
	setAttr ".t" -type "double3" 200 0 0 ;
createNode mesh -n "ellShape" -p "ell";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 6 ".uvst[0].uvsp[0:5]" -type "float2" 0.5 1 0 1 0 0 1 0 1 0.5 0.5 0.5;
	setAttr ".uvst[1].uvsn" -type "string" "second";
	setAttr -s 1 ".uvst[1].uvsp[0]" -type "float2" 0.25 0.75;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 6 ".vt[0:5]"  100 200 0 0 200 0 0 0 0 200 0 0 200 100 0 100 100 0;
	setAttr -s 6 ".ed[0:5]"  0 1 0 1 2 0 2 3 0 3 4 0 4 5 0 5 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 6 0 1 2 3 4 5
		mu 0 6 0 1 2 3 4 5
		mu 1 6 0 0 0 0 0 0;
createNode transform -n "tga";
	setAttr ".t" -type "double3" 0 300 0 ;
createNode mesh -n "tgaShape" -p "tga";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 3 ".uvst[0].uvsp[0:2]" -type "float2" 0 0 1 0 0 1;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 3 ".vt[0:2]"  0 0 0 100 0 0 0 100 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2
		mu 0 3 0 1 2;
createNode transform -n "veiled";
	setAttr ".t" -type "double3" 300 300 0 ;
createNode mesh -n "veiledShape" -p "veiled";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 3 ".uvst[0].uvsp[0:2]" -type "float2" 0 0 1 0 0 1;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 3 ".vt[0:2]"  0 0 0 100 0 0 0 100 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2
		mu 0 3 0 1 2;
createNode transform -n "lostTri";
	setAttr ".t" -type "double3" 600 300 0 ;
createNode mesh -n "lostTriShape" -p "lostTri";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 3 ".uvst[0].uvsp[0:2]" -type "float2" 0 0 1 0 0 1;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 3 ".vt[0:2]"  0 0 0 100 0 0 0 100 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2
		mu 0 3 0 1 2;
createNode transform -n "ghostTri";
	setAttr ".t" -type "double3" 900 300 0 ;
createNode mesh -n "ghostTriShape" -p "ghostTri";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 3 ".uvst[0].uvsp[0:2]" -type "float2" 0 0 1 0 0 1;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 3 ".vt[0:2]"  0 0 0 100 0 0 0 100 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2
		mu 0 3 0 1 2;
createNode transform -n "spot";
	setAttr ".t" -type "double3" 0 500 0 ;
	setAttr ".r" -type "double3" -90 0 0 ;
createNode spotLight -n "spotShape" -p "spot";
	setAttr ".ca" 60;
	setAttr ".pa" 10;
createNode transform -n "panel";
createNode areaLight -n "panelShape" -p "panel";
createNode lambert -n "clear";
	setAttr ".it" -type "float3" 0.5 0.5 0.5 ;
	setAttr ".ic" -type "float3" 0.2 0.1 0 ;
createNode shadingEngine -n "clearSG";
createNode phong -n "shiny";
	setAttr ".cp" 40;
createNode shadingEngine -n "shinySG";
createNode blinn -n "matte";
	setAttr ".ec" 0.25;
createNode shadingEngine -n "matteSG";
createNode lambert -n "veil";
createNode shadingEngine -n "veilSG";
createNode lambert -n "lost";
	setAttr ".c" -type "float3" 0.5 0.25 1 ;
	setAttr ".dc" 0.5;
createNode shadingEngine -n "lostSG";
createNode lambert -n "ghost";
createNode shadingEngine -n "ghostSG";
createNode file -n "pngFile";
	setAttr ".ftn" -type "string" "color.png";
createNode file -n "tgaFile";
	setAttr ".ftn" -type "string" "color.tga";
createNode place2dTexture -n "tiles";
	setAttr ".re" -type "float2" 2 3 ;
	setAttr ".of" -type "float2" 0.25 0.5 ;
createNode place2dTexture -n "turned";
	setAttr ".ro" 45;
createNode file -n "maskFile";
	setAttr ".ftn" -type "string" "mask.png";
createNode file -n "missingFile";
	setAttr ".ftn" -type "string" "missing.png";
connectAttr "clear.oc" "clearSG.ss";
connectAttr "shiny.oc" "shinySG.ss";
connectAttr "matte.oc" "matteSG.ss";
connectAttr "veil.oc" "veilSG.ss";
connectAttr "lost.oc" "lostSG.ss";
connectAttr "pngFile.oc" "shiny.c";
connectAttr "tiles.o" "tgaFile.uv";
connectAttr "turned.o" "maskFile.uv";
connectAttr "tgaFile.oc" "matte.c";
connectAttr "tgaFile.oc" "shiny.ic";
connectAttr "pngFile.oc" "veil.c";
connectAttr "maskFile.ot" "veil.it";
connectAttr "missingFile.oc" "lost.c";
connectAttr "ghost.oc" "ghostSG.ss";
connectAttr "missingFile.oc" "ghost.c";
connectAttr "maskFile.ot" "ghost.it";
connectAttr "shearShape.iog" "clearSG.dsm" -na;
connectAttr "ellShape.iog" "shinySG.dsm" -na;
connectAttr "tgaShape.iog" "matteSG.dsm" -na;
connectAttr "veiledShape.iog" "veilSG.dsm" -na;
connectAttr "hiddenShape.iog" "lostSG.dsm" -na;
connectAttr "lostTriShape.iog" "lostSG.dsm" -na;
connectAttr "ghostTriShape.iog" "ghostSG.dsm" -na;
// End of features.ma
