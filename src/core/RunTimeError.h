#pragma once

#include <QString>

#include <exception>

/// Run-time error numbers the program reports. The numbers are the ones users and
/// support staff know from the error dialog, so they never change.
namespace ErrorNumber {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
} // namespace ErrorNumber

/// A failure raised by core code. The routine that traps it hands the number,
/// with its own label, to HandleError and then gives up.
class RunTimeError : public std::exception {
public:
    explicit RunTimeError(int number) noexcept : m_number(number) {}
    /// A failure with a file: the error dialog names the file below its explanation.
    RunTimeError(int number, QString file) noexcept : m_number(number), m_file(std::move(file)) {}
    int number() const noexcept { return m_number; }
    /// The file involved, or an empty string.
    const QString& file() const noexcept { return m_file; }
    const char* what() const noexcept override { return "run-time error"; }

private:
    int m_number;
    QString m_file;
};
