// SPDX-License-Identifier: MIT
#include "tools/scan/WatchPrinter.h"

#include <utility>

#include "platform/system/StandardStreams.h"
#include "tools/scan/RegistryChanges.h"
#include "tools/scan/ScanFormat.h"

namespace {

// One write of the stream's own for all of text; its error stays set for the end of the run.
void Write(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

}  // namespace

CWatchPrinter::CWatchPrinter(const CDeviceRegistry& registry, const CDeviceBook& book,
                             std::FILE* out, Form form)
    : registry(registry), book(book), out(out), form(std::move(form)) {}

CWatchPrinter::~CWatchPrinter() {
    Stop();
}

void CWatchPrinter::Start() {
    // The stream's buffer now, not on the way of the first line (the stream also looks at the
    // file first); full buffering, as every delivery is flushed whole.
    std::setvbuf(out, nullptr, _IOFBF, BUFSIZ);
    {
        std::lock_guard guard(lock);
        printing = true;
        Deliver(LookAtEverything());
    }
    writer = std::thread(&CWatchPrinter::WriteWhatIsHanded, this);
}

void CWatchPrinter::Changed(std::string_view address) {
    std::lock_guard guard(lock);
    if (!printing) {
        return;
    }
    if (handedOver) {
        changedMeanwhile = true;  // the writer looks at everything once it is done
        return;
    }
    Deliver(LookAtChanges(address));
}

void CWatchPrinter::Stop() {
    {
        std::lock_guard guard(lock);
        printing = false;
    }
    wake.notify_one();
    if (writer.joinable()) {
        writer.join();
    }
}

// Under the lock: at once where the output takes it without waiting, else by the writer.
void CWatchPrinter::Deliver(std::string lines) {
    if (lines.empty()) {
        return;
    }
    if (WritesWithoutWaiting(out, lines.size())) {
        Write(out, lines);
        return;
    }
    handed = std::move(lines);
    handedOver = true;
    wake.notify_one();
}

// The writer thread: what it is handed, written without the lock held, then what changed
// meanwhile, until nothing did.
void CWatchPrinter::WriteWhatIsHanded() {
    std::unique_lock guard(lock);
    for (;;) {
        wake.wait(guard, [this] { return !handed.empty() || !printing; });
        if (!printing) {
            return;
        }
        const std::string lines = std::exchange(handed, {});
        guard.unlock();
        Write(out, lines);
        guard.lock();
        if (changedMeanwhile) {
            changedMeanwhile = false;
            handed = LookAtEverything();
        }
        handedOver = !handed.empty();
    }
}

std::string CWatchPrinter::LookAtChanges(std::string_view address) {
    const ScanClock::time_point now = ScanClock::now();
    CDeviceRegistry::Tail tail = registry.EntriesFrom(printed.size());
    // Places have moved, or an entry's look changed without a datagram of its own.
    if (tail.departures != departures || book.SightingDrops() != sightingDrops) {
        return LookAtEverything();
    }
    std::vector<ScannedDevice> before, after;
    if (const auto place = placeOf.find(std::string(address)); place != placeOf.end()) {
        std::optional<ScannedDevice>& shown = printed[place->second];
        if (shown) {
            before.push_back(std::move(*shown));
        }
        const std::optional<DeviceRecord> entry = registry.Find(address);
        shown = entry ? std::move(Shown({*entry}, now).front()) : std::nullopt;
        if (shown) {
            after.push_back(*shown);
        }
    }
    std::vector<std::optional<ScannedDevice>> joined = Shown(tail.entries, now);
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i]) {
            after.push_back(*joined[i]);
        }
        Append(std::move(joined[i]), RecordText(tail.entries[i].szIP));
    }
    return Lines(CompareSnapshots(before, after), now);
}

std::string CWatchPrinter::LookAtEverything() {
    const ScanClock::time_point now = ScanClock::now();
    // Before the sightings are read, so that a drop meanwhile is looked at again.
    sightingDrops = book.SightingDrops();
    CDeviceRegistry::Tail all = registry.EntriesFrom(0);
    std::vector<ScannedDevice> before, after;
    for (std::optional<ScannedDevice>& shown : printed) {
        if (shown) {
            before.push_back(std::move(*shown));
        }
    }
    printed.clear();
    placeOf.clear();
    departures = all.departures;
    std::vector<std::optional<ScannedDevice>> listed = Shown(all.entries, now);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i]) {
            after.push_back(*listed[i]);
        }
        Append(std::move(listed[i]), RecordText(all.entries[i].szIP));
    }
    return Lines(CompareSnapshots(before, after), now);
}

std::vector<std::optional<ScannedDevice>> CWatchPrinter::Shown(
    const std::vector<DeviceRecord>& entries, ScanClock::time_point now) const {
    std::vector<std::optional<ScannedDevice>> shown;
    shown.reserve(entries.size());
    for (ScannedDevice& device : book.Sync(entries, now)) {
        if (IsOnInterfaces(device, form.interfaces)) {
            shown.emplace_back(std::move(device));
        } else {
            shown.emplace_back();
        }
    }
    return shown;
}

void CWatchPrinter::Append(std::optional<ScannedDevice> device, std::string_view address) {
    placeOf.emplace(address, printed.size());
    printed.push_back(std::move(device));
}

std::string CWatchPrinter::Lines(const std::vector<RegistryChange>& changes,
                                 ScanClock::time_point now) const {
    std::string lines;
    for (const RegistryChange& change : changes) {
        const char* name = ChangeName(change.kind);
        lines += form.json ? FormatChangeJson(name, now, change.device)
                           : FormatChangeLine(name, change.device) + '\n';
    }
    return lines;
}
