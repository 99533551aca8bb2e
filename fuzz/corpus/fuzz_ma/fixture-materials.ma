//Maya ASCII 2020 scene
//Name: materials.ma
// One shader of each kind after the default lambert1, file textures on "color" and on
// "specularColor", a procedural texture, and a Lambert-derived shader that gets no record.
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode phong -n "phong1";
	setAttr ".ambc" -type "float3" 0.1 0.2 0.3 ;
	setAttr ".c" -type "float3" 1 0 0 ;
	setAttr ".sc" -type "float3" 0.8 0.8 0.8 ;
	setAttr ".cp" 30;
createNode lambert -n "lambert2";
	setAttr ".ic" -type "float3" 0.25 0.5 1 ;
	setAttr ".it" -type "float3" 0.5 0.5 0.5 ;
createNode phongE -n "phongE1";
createNode blinn -n "blinn1";
	setAttr ".ec" 0.25;
	setAttr ".sro" 0.5;
createNode file -n "file1";
	setAttr ".ftn" -type "string" "missing-color.png";
createNode file -n "file2";
	setAttr ".ftn" -type "string" "missing-specular.png";
createNode checker -n "checker1";
connectAttr "file1.oc" "phong1.c";
connectAttr "file2.oc" "phong1.sc";
connectAttr "checker1.oc" "blinn1.c";
connectAttr "file1.oc" "phongE1.c";
// End of materials.ma
