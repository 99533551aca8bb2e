// deleteComponent of faces: the faces go, and with them the edges and vertices no face uses
// any more; what stays keeps its order. (RedoGenericMesh's polyTweak36 after deleteComponent20
// moves two whole rows of eleven vertices only when the orphans go.) Deleting edges or
// vertices merges the faces around them, a numbering not yet established: not evaluated.
#include "maya/history/XOperations.h"

bool EvaluateDeleteComponent(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ig", out))
        return false;
    const XAttr dc{"dc", "deleteComponents"};
    std::vector<int> faces, edges, vertices;
    bool anyFaces = false, anyEdges = false, anyVertices = false;
    context.Components(dc, XComponentKind::kFace, out.NumFaces(), faces, &anyFaces);
    context.Components(dc, XComponentKind::kEdge, out.NumEdges(), edges, &anyEdges);
    context.Components(dc, XComponentKind::kVertex, out.NumPoints(), vertices, &anyVertices);
    if (!context.Ok())
        return false;
    if (anyEdges || anyVertices)
        return context.Fail("deletes edges or vertices, which is not evaluated", "dc");
    std::vector<char> remove(size_t(out.NumFaces()), 0);
    for (int f : faces)
        remove[size_t(f)] = 1;
    out.RemoveFaces(remove);
    out.RemoveUnused(true);
    return true;
}
