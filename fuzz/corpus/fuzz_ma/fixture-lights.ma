//Maya ASCII 2020 scene
//Name: lights.ma
// A coloured point light under a translated group, a mesh between the lights, a rotated
// directional light and an ambient light with the default colour and intensity.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "lights";
	setAttr ".t" -type "double3" 10 0 0 ;
createNode transform -n "pointLight1" -p "lights";
	setAttr ".t" -type "double3" 1 2 3 ;
createNode pointLight -n "pointLightShape1" -p "pointLight1";
	setAttr -k off ".v";
	setAttr ".cl" -type "float3" 1 0.5 0.25 ;
	setAttr ".in" 2;
createNode transform -n "tri";
createNode mesh -n "triShape" -p "tri";
	setAttr -s 3 ".vt[0:2]"  0 0 0 1 0 0 0 1 0;
	setAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 3 0 1 2;
createNode transform -n "sun";
	setAttr ".t" -type "double3" 0 5 0 ;
	setAttr ".r" -type "double3" -45 0 0 ;
createNode directionalLight -n "sunShape" -p "sun";
	setAttr -k off ".v";
createNode transform -n "fill";
createNode ambientLight -n "fillShape" -p "fill";
	setAttr -k off ".v";
connectAttr "pointLight1.iog" ":defaultLightSet.dsm" -na;
connectAttr "sun.iog" ":defaultLightSet.dsm" -na;
connectAttr "fill.iog" ":defaultLightSet.dsm" -na;
// End of lights.ma
