//Maya ASCII 2017 scene
requires maya "2017";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "pCube1";
	setAttr ".t" -type "double3" 1 2 3 ;
	setAttr ".r" -type "double3" 0 45 0 ;
	setAttr ".s" -type "double3" 1 2 1 ;
createNode mesh -n "pCubeShape1" -p "pCube1";
	setAttr -k off ".v";
	setAttr ".iog[0].og[0].gcl" -type "componentList" 1 "f[0:3]";
	setAttr ".iog[0].og[1].gcl" -type "componentList" 1 "f[4:5]";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 14 ".uvst[0].uvsp[0:13]" -type "float2" 0.375 0 0.625 0 0.375
		 0.25 0.625 0.25 0.375 0.5 0.625 0.5 0.375 0.75 0.625 0.75 0.375 1 0.625 1 0.875 0
		 0.875 0.25 0.125 0 0.125 0.25;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 8 ".vt[0:7]"  -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5
		 -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;
	setAttr ".pt[2]" -type "float3" 0 0.1 0;
	setAttr -s 12 ".ed[0:11]"  0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0
		 3 5 0 4 6 0 5 7 0 6 0 1 7 1 1;
	setAttr -s 6 -ch 24 ".fc[0:5]" -type "polyFaces" 
		f 4 0 5 -2 -5
		mu 0 4 0 1 3 2
		f 4 1 7 -3 -7
		mu 0 4 2 3 5 4
		f 4 2 9 -4 -9
		mu 0 4 4 5 7 6
		f 4 3 11 -1 -11
		mu 0 4 6 7 9 8
		f 4 -12 -10 -8 -6
		mu 0 4 1 10 11 3
		f 4 10 4 6 8
		mu 0 4 12 0 2 13;
createNode transform -n "pCube2";
	setAttr ".t" -type "double3" -3 0 0 ;
parent -s -nc -r -add "|pCube1|pCubeShape1" "pCube2";
createNode transform -n "pointLight1";
	setAttr ".t" -type "double3" 0 5 0 ;
createNode pointLight -n "pointLightShape1" -p "pointLight1";
	setAttr ".cl" -type "float3" 1 0.8 0.4 ;
	setAttr ".in" 2.5;
createNode directionalLight -n "directionalLightShape1" -p "pointLight1";
createNode blinn -n "blinn1";
	setAttr ".ec" 0.2;
	setAttr ".sro" 0.5;
createNode shadingEngine -n "blinn1SG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode phong -n "phong1";
	setAttr ".cp" 10;
	setAttr ".c" -type "float3" 0.2 0.4 0.6 ;
createNode shadingEngine -n "phong1SG";
createNode lambert -n "lambert2";
createNode file -n "file1";
	setAttr ".ftn" -type "string" "C:/textures/missing.png";
createNode place2dTexture -n "place2dTexture1";
connectAttr "place2dTexture1.o" "file1.uv";
connectAttr "file1.oc" "blinn1.c";
connectAttr "blinn1.oc" "blinn1SG.ss";
connectAttr "phong1.oc" "phong1SG.ss";
connectAttr "pCubeShape1.iog.og[0]" "blinn1SG.dsm" -na;
connectAttr "pCubeShape1.iog.og[1]" "phong1SG.dsm" -na;
connectAttr "pCubeShape1.iog[1]" ":initialShadingGroup.dsm" -na;
connectAttr "pointLight1.iog" ":defaultLightSet.dsm" -na;
select -ne :lambert1;
	setAttr ".c" -type "float3" 1 0 0 ;
// End of cube.ma
