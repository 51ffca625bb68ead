#include "cli/Commands.h"
#include "common/FileReading.h"
#include "common/Utf.h"
#include "compiler/ImageDescription.h"

namespace velloran::cli {

// Exit 0 when the image passes its checks, 1 when it does not, 2 when it cannot be read.
int runInspect(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "Usage: velloran-cli inspect FILE\n";
        return 2;
    }
    const auto image = readWholeFile(pathFromUtf8(args[0]));
    if (!image) {
        printFailure(err, image.error());
        return 2;
    }
    const auto description = compiler::describeImage(image.value());
    out << description.text;
    return description.consistent && out ? 0 : 1;
}

} // namespace velloran::cli
