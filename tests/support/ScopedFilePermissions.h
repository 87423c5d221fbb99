#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// Root reads every file. Dropping the two override capabilities from the effective set
// for one scope makes file permissions count for root as well; they come back afterwards.
class ScopedFilePermissionsApply {
public:
    ScopedFilePermissionsApply(const ScopedFilePermissionsApply&) = delete;
    ScopedFilePermissionsApply& operator=(const ScopedFilePermissionsApply&) = delete;

    ScopedFilePermissionsApply()
    {
        if (::geteuid() != 0) {
            m_applies = true;
            return;
        }
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_applies = syscall(SYS_capset, &m_header, reduced) == 0;
        m_restore = m_applies;
    }
    ~ScopedFilePermissionsApply()
    {
        if (m_restore)
            syscall(SYS_capset, &m_header, m_saved);
    }
    bool applies() const { return m_applies; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_applies = false;
    bool m_restore = false;
};

} // namespace testsupport
