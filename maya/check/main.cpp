// historycheck SCENE.ma: evaluates the construction history of a Maya ASCII scene against the
// checks its nodes store, one line per node and a summary.
#include "maya/check/XHistoryCheck.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: historycheck SCENE.ma\n";
        return 2;
    }
    return RunHistoryCheck(argv[1], std::cout, std::cerr);
}
