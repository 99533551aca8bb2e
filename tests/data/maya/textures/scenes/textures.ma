//Maya ASCII 2018 scene
//Name: textures.ma
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode file -n "byBaseName";
	setAttr ".ftn" -type "string" "C:/Users/someone/project/sourceimages/checker.png";
createNode file -n "relative";
	setAttr ".ftn" -type "string" "beside.tga";
createNode file -n "missing";
	setAttr ".ftn" -type "string" "C:/nowhere/missing.png";
createNode file -n "unnamed";
createNode file -n "broken";
	setAttr ".ftn" -type "string" "broken.png";
createNode file -n "empty";
	setAttr ".ftn" -type "string" "empty.png";
createNode file -n "notes";
	setAttr ".ftn" -type "string" "notes.png";
// End of textures.ma
