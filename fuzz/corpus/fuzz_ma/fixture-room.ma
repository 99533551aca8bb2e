//Maya ASCII 2020 scene
//Name: room.ma
//Codeset: UTF-8
// The example scene: a brick floor, a box with a Phong on three faces and a textured Blinn
// on the others, one pillar shape instanced under two transforms, a point and a
// directional light. Its images, bricks.png (200 x 120) and glass.png (64 x 64 with
// alpha), are drawn by make-example-textures and must lie beside this file.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
fileInfo "application" "maya";
createNode transform -n "room";
	setAttr ".r" -type "double3" 25 0 0 ;
createNode transform -n "turntable" -p "room";
	setAttr ".r" -type "double3" 0 -30 0 ;
createNode transform -n "floor" -p "turntable";
createNode mesh -n "floorShape" -p "floor";
	setAttr -k off ".v";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 4 ".uvst[0].uvsp[0:3]" -type "float2" 0 0 3 0 3 3 0 3;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 4 ".vt[0:3]"  -5 0 5 5 0 5 5 0 -5 -5 0 -5;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3
		mu 0 4 0 1 2 3;
createNode transform -n "box" -p "turntable";
	setAttr ".t" -type "double3" 0 1 0.5 ;
createNode mesh -n "boxShape" -p "box";
	setAttr -k off ".v";
	setAttr -s 2 ".iog[0].og";
	setAttr ".iog[0].og[0].gcl" -type "componentList" 3 "f[0]" "f[2]" "f[4]";
	setAttr ".iog[0].og[1].gcl" -type "componentList" 3 "f[1]" "f[3]" "f[5]";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 14 ".uvst[0].uvsp[0:13]" -type "float2" 0.375 0 0.625 0 0.375
		 0.25 0.625 0.25 0.375 0.5 0.625 0.5 0.375 0.75 0.625 0.75 0.375 1 0.625 1 0.875 0
		 0.875 0.25 0.125 0 0.125 0.25;
	setAttr ".cuvs" -type "string" "map1";
	setAttr -s 8 ".vt[0:7]"  -1 -1 1 1 -1 1 -1 1 1 1 1 1
		 -1 1 -1 1 1 -1 -1 -1 -1 1 -1 -1;
	setAttr -s 12 ".ed[0:11]"  0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0
		 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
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
createNode transform -n "pillarL" -p "turntable";
	setAttr ".t" -type "double3" -3.5 1.5 -3.5 ;
	setAttr ".s" -type "double3" 1 3 1 ;
createNode mesh -n "pillarShape" -p "pillarL";
	setAttr -k off ".v";
	setAttr -s 8 ".vt[0:7]"  -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5
		 -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;
	setAttr -s 12 ".ed[0:11]"  0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0
		 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
	setAttr -s 6 -ch 24 ".fc[0:5]" -type "polyFaces" 
		f 4 0 5 -2 -5
		f 4 1 7 -3 -7
		f 4 2 9 -4 -9
		f 4 3 11 -1 -11
		f 4 -12 -10 -8 -6
		f 4 10 4 6 8;
createNode transform -n "pillarR" -p "turntable";
	setAttr ".t" -type "double3" 3.5 1.5 -3.5 ;
	setAttr ".s" -type "double3" 1 3 1 ;
parent -s -nc -r -add "|room|turntable|pillarL|pillarShape" "pillarR" ;
createNode transform -n "lamp" -p "turntable";
	setAttr ".t" -type "double3" 2 4 4 ;
createNode pointLight -n "lampShape" -p "lamp";
	setAttr -k off ".v";
	setAttr ".cl" -type "float3" 1 0.9 0.7 ;
	setAttr ".in" 1.2;
createNode transform -n "sun" -p "room";
	setAttr ".t" -type "double3" -6 8 6 ;
	setAttr ".r" -type "double3" -50 -40 0 ;
createNode directionalLight -n "sunShape" -p "sun";
	setAttr -k off ".v";
	setAttr ".cl" -type "float3" 0.7 0.75 0.9 ;
createNode lambert -n "floorMat";
	setAttr ".ambc" -type "float3" 0.3 0.3 0.3 ;
createNode shadingEngine -n "floorSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode phong -n "redPhong";
	setAttr ".ambc" -type "float3" 0.2 0.2 0.2 ;
	setAttr ".ic" -type "float3" 0.35 0.04 0.02 ;
	setAttr ".cp" 40;
createNode shadingEngine -n "redSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode blinn -n "glassBlinn";
	setAttr ".ambc" -type "float3" 0.2 0.2 0.2 ;
	setAttr ".ec" 0.2;
createNode shadingEngine -n "glassSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode lambert -n "stone";
	setAttr ".ambc" -type "float3" 0.25 0.25 0.25 ;
	setAttr ".ic" -type "float3" 0.05 0.05 0.08 ;
createNode shadingEngine -n "stoneSG";
	setAttr ".ihi" 0;
	setAttr ".ro" yes;
createNode file -n "bricksFile";
	setAttr ".ftn" -type "string" "bricks.png";
createNode place2dTexture -n "place2dTexture1";
createNode file -n "glassFile";
	setAttr ".ftn" -type "string" "glass.png";
createNode place2dTexture -n "place2dTexture2";
createNode groupId -n "groupId1";
	setAttr ".ihi" 0;
createNode groupId -n "groupId2";
	setAttr ".ihi" 0;
connectAttr "place2dTexture1.o" "bricksFile.uv";
connectAttr "place2dTexture1.ofs" "bricksFile.fs";
connectAttr "place2dTexture2.o" "glassFile.uv";
connectAttr "place2dTexture2.ofs" "glassFile.fs";
connectAttr "bricksFile.oc" "floorMat.c";
connectAttr "glassFile.oc" "glassBlinn.c";
connectAttr "floorMat.oc" "floorSG.ss";
connectAttr "redPhong.oc" "redSG.ss";
connectAttr "glassBlinn.oc" "glassSG.ss";
connectAttr "stone.oc" "stoneSG.ss";
connectAttr "floorShape.iog" "floorSG.dsm" -na;
connectAttr "groupId1.id" "boxShape.iog.og[0].gid";
connectAttr "groupId2.id" "boxShape.iog.og[1].gid";
connectAttr "boxShape.iog.og[0]" "redSG.dsm" -na;
connectAttr "boxShape.iog.og[1]" "glassSG.dsm" -na;
connectAttr "groupId1.msg" "redSG.gn" -na;
connectAttr "groupId2.msg" "glassSG.gn" -na;
connectAttr "pillarShape.iog[0]" "stoneSG.dsm" -na;
connectAttr "pillarShape.iog[1]" ":initialShadingGroup.dsm" -na;
connectAttr "lamp.iog" ":defaultLightSet.dsm" -na;
connectAttr "sun.iog" ":defaultLightSet.dsm" -na;
connectAttr "floorMat.msg" ":defaultShaderList1.s" -na;
connectAttr "redPhong.msg" ":defaultShaderList1.s" -na;
connectAttr "glassBlinn.msg" ":defaultShaderList1.s" -na;
connectAttr "stone.msg" ":defaultShaderList1.s" -na;
connectAttr "bricksFile.msg" ":defaultTextureList1.tx" -na;
connectAttr "glassFile.msg" ":defaultTextureList1.tx" -na;
// End of room.ma
