// Placeholder bodies of the scene-facing API until the reader lands: every query fails.
#include <maya/MFileIO.h>
#include <maya/MFnAmbientLight.h>
#include <maya/MFnAreaLight.h>
#include <maya/MFnBlinnShader.h>
#include <maya/MFnDirectionalLight.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPhongShader.h>
#include <maya/MFnPointLight.h>
#include <maya/MFnSpotLight.h>
#include <maya/MFnTransform.h>
#include <maya/MImage.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MLibrary.h>
#include <maya/MPlugArray.h>

namespace
{
// Writes the failure through the caller's optional status pointer and returns it as well. The
// getters below call it on the left of a comma, as in "return Fail(status), 0.0f": it runs first,
// its own result is dropped, and the value on the right is what the caller gets.
MStatus Fail(MStatus* status)
{
    // The status pointer is optional throughout, so null has to be skipped here.
    if (status)
        *status = MS::kFailure;
    return MS::kFailure;
}
} // namespace

// Not const, because the MPlug getters take their context as MDGContext&, which would not bind to
// a const object.
MDGContext MDGContext::fsNormal;
const MObject MObject::kNullObj;

// These three answers agree with one another: the type is kInvalid, its name is spelled the same
// way, and no function set matches, not even when asked about kInvalid itself.
MFn::Type MObject::apiType() const { return MFn::kInvalid; }
bool MObject::hasFn(MFn::Type) const { return false; }
const char* MObject::apiTypeStr() const { return "kInvalid"; }

// Start-up reports success, so a caller that checks the status goes on to its first scene call and
// meets the failure there.
MStatus MLibrary::initialize(char*, bool) { return MS::kSuccess; }
// Overload for string literals, which do not convert to char* in C++11 and later.
MStatus MLibrary::initialize(const char*, bool) { return MS::kSuccess; }
void MLibrary::cleanup(int) {}

// Fails without looking at the path, while newFile() succeeds because there is no scene to clear.
// currentFile() gives an empty string after either call.
MStatus MFileIO::open(const MString&, const char*, bool) { return MS::kFailure; }
MStatus MFileIO::newFile(bool) { return MS::kSuccess; }
MString MFileIO::currentFile() { return MString(); }

// Success here means only that the iterator exists. The constructor keeps the filter and puts
// nothing into m_Nodes.
MItDependencyNodes::MItDependencyNodes(MFn::Type filter, MStatus* status) : m_Filter(filter)
{
    if (status)
        *status = MS::kSuccess;
}
// With no nodes the size is 0, so the test holds for any index and a loop of the form "while not
// done" runs zero times.
bool MItDependencyNodes::isDone(MStatus*) const { return m_Index >= m_Nodes.size(); }
// Steps without a bounds check. isDone() compares with >= and not ==, so stepping beyond the end
// still reads as done.
MStatus MItDependencyNodes::next()
{
    ++m_Index;
    return MS::kSuccess;
}
// Gives a default object and a failure whatever the index is, so it never reads m_Nodes.
MObject MItDependencyNodes::item(MStatus* status) const
{
    Fail(status);
    return MObject();
}
MStatus MItDependencyNodes::reset() { return MS::kSuccess; }
// Only the stored filter changes. isDone() and item() do not read it, so a new type makes no
// difference to what a loop sees.
MStatus MItDependencyNodes::reset(MFn::Type filter)
{
    m_Filter = filter;
    return MS::kSuccess;
}

// The status says failure, yet the object returned still wraps m_Node, so a caller has to look at
// the status and not just at the object.
MObject MPlug::node(MStatus* status) const
{
    Fail(status);
    return MObject(m_Node);
}
// Both names are the same stored path; partialName() does not shorten it.
MString MPlug::name() const { return MString(m_Path); }
MString MPlug::partialName() const { return MString(m_Path); }
// The getValue() overloads leave the output argument untouched. A caller must initialise its
// variable first or check the status, or it will read whatever was there before.
MStatus MPlug::getValue(float&, MDGContext&) const { return MS::kFailure; }
MStatus MPlug::getValue(double&, MDGContext&) const { return MS::kFailure; }
MStatus MPlug::getValue(int&, MDGContext&) const { return MS::kFailure; }
MStatus MPlug::getValue(bool&, MDGContext&) const { return MS::kFailure; }
MStatus MPlug::getValue(MString&, MDGContext&) const { return MS::kFailure; }
// Without a status pointer, the 0.0f of a failed query looks just like a plug whose value is zero.
// The same goes for the other as...() getters.
float MPlug::asFloat(MDGContext&, MStatus* status) const { return Fail(status), 0.0f; }
double MPlug::asDouble(MDGContext&, MStatus* status) const { return Fail(status), 0.0; }
int MPlug::asInt(MDGContext&, MStatus* status) const { return Fail(status), 0; }
bool MPlug::asBool(MDGContext&, MStatus* status) const { return Fail(status), false; }
MString MPlug::asString(MDGContext&, MStatus* status) const { return Fail(status), MString(); }
// The array is emptied before failing, so a caller that reuses it and skips the status does not
// walk connections left from an earlier call.
bool MPlug::connectedTo(MPlugArray& plugs, bool, bool, MStatus* status) const
{
    plugs.clear();
    Fail(status);
    return false;
}
bool MPlug::isConnected(MStatus* status) const { return Fail(status), false; }
bool MPlug::isArray(MStatus* status) const { return Fail(status), false; }
bool MPlug::isCompound(MStatus* status) const { return Fail(status), false; }
// A count of 0 keeps index loops from reaching the element getters below, which return a default
// plug for any index.
unsigned int MPlug::numElements(MStatus* status) const { return Fail(status), 0u; }
MPlug MPlug::elementByLogicalIndex(unsigned int, MStatus* status) const { return Fail(status), MPlug(); }
MPlug MPlug::elementByPhysicalIndex(unsigned int, MStatus* status) const { return Fail(status), MPlug(); }
unsigned int MPlug::logicalIndex(MStatus* status) const { return Fail(status), 0u; }
unsigned int MPlug::numChildren(MStatus* status) const { return Fail(status), 0u; }
MPlug MPlug::child(unsigned int, MStatus* status) const { return Fail(status), MPlug(); }
MPlug MPlug::parent(MStatus* status) const { return Fail(status), MPlug(); }

// False for every type and object, including the one that setObject() has just stored.
bool MFnBase::hasObj(MFn::Type) const { return false; }
bool MFnBase::hasObj(const MObject&) const { return false; }
// This status depends only on whether the stored handle is null, not on what setObject() returned.
// After setObject(x) with a non-null x, that call has reported failure but this one reports
// success.
MObject MFnBase::object(MStatus* status) const
{
    if (status)
        *status = m_Object.isNull() ? MS::kFailure : MS::kSuccess;
    return m_Object;
}
// The handle is kept although the result is a failure, so object() can still give it back.
MStatus MFnBase::setObject(const MObject& object)
{
    m_Object = object;
    return MS::kFailure;
}

MFnDependencyNode::MFnDependencyNode(const MObject& object, MStatus* status)
{
    // The result goes into a local first because the object must be stored even when the caller
    // passes no status pointer.
    MStatus s = setObject(object);
    if (status)
        *status = s;
}
MString MFnDependencyNode::name(MStatus* status) const { return Fail(status), MString(); }
MString MFnDependencyNode::typeName(MStatus* status) const { return Fail(status), MString(); }
MPlug MFnDependencyNode::findPlug(const MString&, MStatus* status) const { return Fail(status), MPlug(); }
MPlug MFnDependencyNode::findPlug(const MString&, bool, MStatus* status) const { return Fail(status), MPlug(); }
bool MFnDependencyNode::hasAttribute(const MString&, MStatus* status) const { return Fail(status), false; }

// Defines the constructor from an object for one function set. The object is not handed up to the
// base, whose default constructor runs instead, so building an MFnSpotLight runs this body once
// and not once per level. Each base therefore needs a default constructor. The status is the
// failure that setObject() returns.
#define FN_CTOR(Class, Base)                                                                                 \
    Class::Class(const MObject& object, MStatus* status)                                                     \
    {                                                                                                        \
        MStatus s = setObject(object);                                                                       \
        if (status)                                                                                          \
            *status = s;                                                                                     \
    }
// Each use expands to a complete function definition, so it takes no semicolon. MFnDependencyNode
// has the same constructor written out above.
FN_CTOR(MFnDagNode, MFnDependencyNode)
FN_CTOR(MFnTransform, MFnDagNode)
FN_CTOR(MFnMesh, MFnDagNode)
FN_CTOR(MFnLambertShader, MFnDependencyNode)
FN_CTOR(MFnReflectShader, MFnLambertShader)
FN_CTOR(MFnBlinnShader, MFnReflectShader)
FN_CTOR(MFnPhongShader, MFnReflectShader)
FN_CTOR(MFnLight, MFnDagNode)
FN_CTOR(MFnAmbientLight, MFnLight)
FN_CTOR(MFnNonAmbientLight, MFnLight)
FN_CTOR(MFnNonExtendedLight, MFnNonAmbientLight)
FN_CTOR(MFnPointLight, MFnNonExtendedLight)
FN_CTOR(MFnDirectionalLight, MFnNonExtendedLight)
FN_CTOR(MFnAreaLight, MFnNonExtendedLight)
FN_CTOR(MFnSpotLight, MFnNonExtendedLight)

unsigned int MFnDagNode::parentCount(MStatus* status) const { return Fail(status), 0u; }
// parentCount() and childCount() are 0, so a walk up or down the hierarchy that respects the
// counts ends before it asks for one of these null objects.
MObject MFnDagNode::parent(unsigned int, MStatus* status) const { return Fail(status), MObject(); }
unsigned int MFnDagNode::childCount(MStatus* status) const { return Fail(status), 0u; }
MObject MFnDagNode::child(unsigned int, MStatus* status) const { return Fail(status), MObject(); }
unsigned int MFnDagNode::instanceCount(bool, MStatus* status) const { return Fail(status), 0u; }
bool MFnDagNode::isInstanced(bool, MStatus* status) const { return Fail(status), false; }
bool MFnDagNode::isIntermediateObject(MStatus* status) const { return Fail(status), false; }
MString MFnDagNode::fullPathName(MStatus* status) const { return Fail(status), MString(); }
MMatrix MFnDagNode::transformationMatrix(MStatus* status) const { return Fail(status), MMatrix(); }

MVector MFnTransform::translation(MStatus* status) const { return Fail(status), MVector(); }
MVector MFnTransform::rotation(MStatus* status) const { return Fail(status), MVector(); }
// kXYZ is a usable order, so only the status tells a failed query from a real answer.
MFnTransform::RotationOrder MFnTransform::rotationOrder(MStatus* status) const { return Fail(status), kXYZ; }
// The fallback is one on each axis and not zero, since a zero scale would collapse geometry for a
// caller that builds a matrix without checking the status.
MVector MFnTransform::scale(MStatus* status) const { return Fail(status), MVector(1, 1, 1); }
MVector MFnTransform::shear(MStatus* status) const { return Fail(status), MVector(); }
MPoint MFnTransform::rotatePivot(MStatus* status) const { return Fail(status), MPoint(); }
MPoint MFnTransform::scalePivot(MStatus* status) const { return Fail(status), MPoint(); }

int MFnMesh::numVertices(MStatus* status) const { return Fail(status), 0; }
int MFnMesh::numPolygons(MStatus* status) const { return Fail(status), 0; }
int MFnMesh::numEdges(MStatus* status) const { return Fail(status), 0; }
int MFnMesh::numFaceVertices(MStatus* status) const { return Fail(status), 0; }
int MFnMesh::numNormals(MStatus* status) const { return Fail(status), 0; }
int MFnMesh::numUVs(MStatus* status) const { return Fail(status), 0; }
int MFnMesh::numUVs(const MString&, MStatus* status) const { return Fail(status), 0; }
// The array getters of the mesh empty their output and then fail, so stale data from another mesh
// cannot pass for this one's. getPoint() has no array to clear and leaves its point as it was.
MStatus MFnMesh::getPoints(MPointArray& points, MSpace::Space) const { return points.clear(), MS::kFailure; }
MStatus MFnMesh::getPoint(int, MPoint&, MSpace::Space) const { return MS::kFailure; }
MStatus MFnMesh::getNormals(MFloatVectorArray& normals, MSpace::Space) const { return normals.clear(), MS::kFailure; }
// Both arrays are cleared together, so u and v keep equal lengths even on failure.
MStatus MFnMesh::getUVs(MFloatArray& u, MFloatArray& v, const MString*) const
{
    u.clear();
    v.clear();
    return MS::kFailure;
}
MStatus MFnMesh::getUVSetNames(MStringArray& names) const { return names.clear(), MS::kFailure; }
MString MFnMesh::currentUVSetName(MStatus* status) const { return Fail(status), MString(); }
MStatus MFnMesh::getPolygonVertices(int, MIntArray& vertices) const { return vertices.clear(), MS::kFailure; }
int MFnMesh::polygonVertexCount(int, MStatus* status) const { return Fail(status), 0; }
MStatus MFnMesh::getFaceNormalIds(int, MIntArray& normals) const { return normals.clear(), MS::kFailure; }
MStatus MFnMesh::getPolygonUVid(int, int, int&, const MString*) const { return MS::kFailure; }
// The indices are positions in the shader array, so the two must be emptied together: an index of
// 2 left beside an empty shader array would point past its end.
MStatus MFnMesh::getConnectedShaders(unsigned int, MObjectArray& shaders, MIntArray& indices) const
{
    shaders.clear();
    indices.clear();
    return MS::kFailure;
}

// The node is remembered from the object, but construction still reports failure.
MItMeshPolygon::MItMeshPolygon(const MObject& polyObject, MStatus* status) : m_Node(polyObject.node())
{
    Fail(status);
}
// True whatever m_Index holds, so a face loop never enters its body. The index still counts: after
// reset() and two calls of next(), index() gives 2.
bool MItMeshPolygon::isDone(MStatus*) const { return true; }
MStatus MItMeshPolygon::next() { return ++m_Index, MS::kSuccess; }
MStatus MItMeshPolygon::reset() { return m_Index = 0, MS::kSuccess; }
unsigned int MItMeshPolygon::index(MStatus*) const { return static_cast<unsigned int>(m_Index); }
int MItMeshPolygon::count(MStatus* status) const { return Fail(status), 0; }
unsigned int MItMeshPolygon::polygonVertexCount(MStatus* status) const { return Fail(status), 0u; }
// -1 and not 0, because 0 is the valid index of the first vertex or normal.
int MItMeshPolygon::vertexIndex(int, MStatus* status) const { return Fail(status), -1; }
int MItMeshPolygon::normalIndex(int, MStatus* status) const { return Fail(status), -1; }
MStatus MItMeshPolygon::getUVIndex(int, int&, const MString*) const { return MS::kFailure; }
MStatus MItMeshPolygon::getVertices(MIntArray& vertices) const { return vertices.clear(), MS::kFailure; }
bool MItMeshPolygon::hasUVs(MStatus* status) const { return Fail(status), false; }

// The shader getters fail with plausible values and not all zeros: a caller that ignores the
// status gets an opaque mid-grey surface with a diffuse of 0.8 instead of a black one.
MColor MFnLambertShader::color(MStatus* status) const { return Fail(status), MColor(0.5f, 0.5f, 0.5f); }
MColor MFnLambertShader::transparency(MStatus* status) const { return Fail(status), MColor(0, 0, 0); }
MColor MFnLambertShader::ambientColor(MStatus* status) const { return Fail(status), MColor(0, 0, 0); }
MColor MFnLambertShader::incandescence(MStatus* status) const { return Fail(status), MColor(0, 0, 0); }
float MFnLambertShader::diffuseCoeff(MStatus* status) const { return Fail(status), 0.8f; }
float MFnLambertShader::translucenceCoeff(MStatus* status) const { return Fail(status), 0.0f; }
MColor MFnReflectShader::specularColor(MStatus* status) const { return Fail(status), MColor(0.5f, 0.5f, 0.5f); }
float MFnReflectShader::reflectivity(MStatus* status) const { return Fail(status), 0.5f; }
MColor MFnReflectShader::reflectedColor(MStatus* status) const { return Fail(status), MColor(0, 0, 0); }
float MFnBlinnShader::eccentricity(MStatus* status) const { return Fail(status), 0.3f; }
float MFnBlinnShader::specularRollOff(MStatus* status) const { return Fail(status), 0.7f; }
float MFnPhongShader::cosPower(MStatus* status) const { return Fail(status), 20.0f; }
// White at intensity 1 is the neutral fallback: multiplying by it changes nothing.
MColor MFnLight::color(MStatus* status) const { return Fail(status), MColor(1, 1, 1); }
float MFnLight::intensity(MStatus* status) const { return Fail(status), 1.0f; }
float MFnAmbientLight::ambientShade(MStatus* status) const { return Fail(status), 0.45f; }
short MFnNonAmbientLight::decayRate(MStatus* status) const { return Fail(status), short(0); }
// The angle is in radians: 40 * pi / 180 = 0.6981317.
double MFnSpotLight::coneAngle(MStatus* status) const { return Fail(status), 0.6981317007977318; }
double MFnSpotLight::penumbraAngle(MStatus* status) const { return Fail(status), 0.0; }
double MFnSpotLight::dropOff(MStatus* status) const { return Fail(status), 0.0; }

MImage::~MImage() { release(); }
MStatus MImage::readFromTextureNode(const MObject&, MPixelType) { return MS::kFailure; }
MStatus MImage::readFromFile(const MString&) { return MS::kFailure; }
MStatus MImage::create(unsigned int, unsigned int, unsigned int, MPixelType) { return MS::kFailure; }
// The size is written even when the call fails; after release() that is 0 by 0. Success depends on
// there being a pixel buffer.
MStatus MImage::getSize(unsigned int& width, unsigned int& height) const
{
    width = m_Width;
    height = m_Height;
    return m_Pixels ? MS::kSuccess : MS::kFailure;
}
MStatus MImage::resize(int, int, bool) { return MS::kFailure; }
// The image keeps ownership of the buffer. The pointer is dead once release() or the destructor
// has run, and the caller must not delete it.
unsigned char* MImage::pixels() const { return m_Pixels; }
// Ignores its input and has no status to return, so a caller can notice only through getSize() or
// pixels().
void MImage::setPixels(unsigned char*, unsigned int, unsigned int) {}
void MImage::release()
{
    delete[] m_Pixels;
    // Needed because the destructor calls release() again: a pointer left in place would be
    // deleted twice, whereas deleting null does nothing.
    m_Pixels = nullptr;
    m_Width = m_Height = 0;
}
