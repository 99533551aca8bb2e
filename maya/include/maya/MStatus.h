// Result of a Maya API call: success or the reason of a failure.
#pragma once
#include <maya/MString.h>

class MStatus
{
public:
    enum MStatusCode
    {
        kSuccess = 0, // the only code callers compare with
        kFailure,
        kInsufficientMemory,
        kInvalidParameter,
        kLicenseFailure,
        kUnknownParameter,
        kNotImplemented,
        kNotFound,
        kEndOfFile
    };

    MStatus() = default;
    MStatus(MStatusCode code) : m_Code(code) {}
    MStatus(MStatusCode code, const char* reason) : m_Code(code), m_Reason(reason) {} // reason outlives the status

    MStatusCode statusCode() const { return m_Code; }
    MString errorString() const { return MString(m_Reason ? m_Reason : m_Code == kSuccess ? "" : "failure"); }
    bool error() const { return m_Code != kSuccess; }
    operator bool() const { return m_Code == kSuccess; }
    bool operator==(const MStatus& other) const { return m_Code == other.m_Code; }
    bool operator==(MStatusCode code) const { return m_Code == code; }
    bool operator!=(const MStatus& other) const { return m_Code != other.m_Code; }
    bool operator!=(MStatusCode code) const { return m_Code != code; }

private:
    MStatusCode m_Code = kSuccess;
    const char* m_Reason = nullptr; // kept small: statuses are returned per face corner
};

inline bool operator==(MStatus::MStatusCode code, const MStatus& status) { return status == code; }
inline bool operator!=(MStatus::MStatusCode code, const MStatus& status) { return status != code; }

// The API also spells the codes MS::kSuccess and so on.
namespace MS
{
constexpr MStatus::MStatusCode kSuccess = MStatus::kSuccess;
constexpr MStatus::MStatusCode kFailure = MStatus::kFailure;
constexpr MStatus::MStatusCode kInvalidParameter = MStatus::kInvalidParameter;
constexpr MStatus::MStatusCode kNotFound = MStatus::kNotFound;
constexpr MStatus::MStatusCode kNotImplemented = MStatus::kNotImplemented;
} // namespace MS
