// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/reference_trace.h"

#include "core/display/trace_mapping.h"
#include "core/files/frame_csv_reading.h"
#include "core/files/sigrok_session.h"
#include "core/text/core_texts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace torvane {

namespace {

// Why a file could not be read, in French, from the system's error number.
std::string cannotRead(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return texts::kFichierAbsent;
    case EACCES:
    case EPERM:
        return texts::kPermissionRefusee;
    case ENOTDIR:
        return texts::kPasUnDossierDuChemin;
    case ENAMETOOLONG:
        return texts::kNomTropLong;
    case ELOOP:
        return texts::kTropDeLiens;
    case EIO:
        return texts::kErreurEntreeSortie;
    default:
        return filled(texts::kErreurSysteme, {std::to_string(errorNumber)});
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// How many samples a frame read holds: a file's values are 1..128, and the entries past its last
// sample hold 0.
std::size_t samplesHeld(const FrameSamples& trame)
{
    return static_cast<std::size_t>(std::find(trame.begin(), trame.end(), 0) - trame.begin());
}

} // namespace

FrameReading readReferenceTrace(std::string_view bytes)
{
    if (bytes.empty()) {
        return FrameReading::refused(texts::kFichierVide);
    }
    if (looksLikeZip(bytes)) {
        return readSigrokSession(bytes);
    }
    return readFrameCsv(bytes);
}

FrameReading readReferenceFile(const std::string& path)
{
    // Not blocking: a named pipe without a writer would hold the program until one came.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        return FrameReading::refused(cannotRead(errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return FrameReading::refused(cannotRead(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return FrameReading::refused(texts::kCestUnDossier);
    }
    if (!S_ISREG(status.st_mode)) {
        return FrameReading::refused(texts::kPasUnFichierOrdinaire);
    }
    // One byte past the bound tells a file that goes on.
    std::string bytes(kMaxReferenceBytes + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return FrameReading::refused(cannotRead(errno));
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    if (size > kMaxReferenceBytes) {
        if (looksLikeZip(bytes)) {
            return FrameReading::refused(texts::kFichierTropGros);
        }
        // The lines read whole; the one the bound cuts is left.
        const std::size_t lastLineEnd = bytes.rfind('\n', kMaxReferenceBytes - 1);
        if (lastLineEnd == std::string::npos) {
            return FrameReading::refused(texts::kPasUneTrame);
        }
        bytes.resize(lastLineEnd + 1);
    }
    return readReferenceTrace(bytes);
}

void memoriseTrame(ScopeState& etat, const Synchro& synchro, const FrameSamples& trame)
{
    // A copy of the settings with the frame in place of the one on screen; large, so not on the
    // stack.
    auto avecTrame = std::make_unique<ScopeState>(etat);
    avecTrame->echantillons.fill(0);
    std::copy(trame.begin(), trame.end(), avecTrame->echantillons.begin());
    const std::size_t held = samplesHeld(trame);
    std::int32_t points = kSampleBufferEntries;
    if (held == trame.size()) {
        avecTrame->debutTrace =
            chercheDebutTrace(avecTrame->echantillons, etat.niveauSynchro, synchro, etat.baseTemps)
                .debutTrace;
    } else {
        // Past its last sample a shorter file holds nothing to trigger on or to draw, and with no
        // trigger among its samples the trace shows them all.
        const auto samples = std::span(trame).first(held);
        const std::int32_t avant = echantillonsAvant(synchro.position, etat.baseTemps);
        const std::optional<std::int32_t> declenchement =
            chercheDeclenchement(samples, etat.niveauSynchro, synchro, avant);
        avecTrame->debutTrace = declenchement ? *declenchement - avant : 0;
        points = std::min(static_cast<std::int32_t>(held) - avecTrame->debutTrace, kTracePoints);
    }
    TraceMapping(*avecTrame).fillRows(std::span(etat.traceMemoire.data(), kTracePoints));
    etat.pointsMemoire = points;
    etat.referenceChargee = true;
}

} // namespace torvane
