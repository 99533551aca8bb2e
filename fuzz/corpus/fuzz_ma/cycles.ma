//Maya ASCII 5.0 scene
createNode transform -n "a" -p "b";
createNode transform -n "b" -p "a";
createNode transform -n "c" -p "c";
createNode mesh -n "s" -p "a";
parent -s -nc -r -add "s" "c";
connectAttr "nobody.oc" "s.i";
connectAttr "s.iog" "missingSG.dsm" -na;
