//Maya ASCII 2018 scene
//Name: robot.ma
// Not the robot: a file of the same name beside the scene that the references must not take.
requires maya "2018";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "decoy";
createNode mesh -n "decoyShape" -p "decoy";
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3;
// End of robot.ma
