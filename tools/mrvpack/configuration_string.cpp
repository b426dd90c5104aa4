#include "tools/mrvpack/configuration_string.h"

#include "output/program_path.h"

namespace {

// The stub keeps each field in 260 bytes and the title and question in 128.
enum { kFieldLimit = 259, kShortFieldLimit = 127 };

struct Field {
    const char* option;
    std::string value;
    size_t limit;
};

bool CheckField(const Field& field, std::string& error)
{
    if (field.value.empty()) {
        error = std::string(field.option) +
                " is empty: an empty field would shift the later fields of the configuration";
        return false;
    }
    if (field.value.find('|') != std::string::npos) {
        error = std::string(field.option) + " contains '|', the configuration's field separator";
        return false;
    }
    if (field.value.size() > field.limit) {
        error = std::string(field.option) + " is longer than " + std::to_string(field.limit) +
                " characters";
        return false;
    }
    return true;
}

} // namespace

bool BuildConfigurationString(const ConfigurationFields& fields, std::string& text,
                              std::string& error)
{
    if (fields.questionGiven && !fields.commandGiven) {
        error = "--question needs --run: there is nothing to ask about";
        return false;
    }
    if ((fields.temporary || fields.wait) && !fields.commandGiven) {
        error = std::string(fields.temporary ? "--temp" : "--wait") +
                " needs --run: it is about the program started after the extraction";
        return false;
    }
    if (fields.commandGiven && !fields.questionGiven && !fields.automatic) {
        // The stub runs the command only when the question field exists.
        error = "--run needs --question (or --auto, which runs it without asking)";
        return false;
    }
    if (fields.commandGiven && CommandLeavesDestination(fields.command.c_str())) {
        // The self-extractor would not start it: the program it starts lies
        // inside the destination, ".." resolved as for the entries' names.
        error = "--run names a program outside the destination (a \"..\" that climbs out of "
                "it, a rooted path, a drive or a network path): " +
                fields.command;
        return false;
    }
    std::vector<Field> list;
    // Field 0 switches automatic mode on when it contains "yes" anywhere.
    list.push_back({"automatic mode", fields.automatic ? "yes" : "no", kFieldLimit});
    list.push_back(
        {"--dest", fields.destinationGiven ? fields.destination : "{DEFAULT}", kFieldLimit});
    list.push_back(
        {"--title", fields.titleGiven ? fields.title : "MARVOK Self-Extracting", kShortFieldLimit});
    list.push_back(
        {"--about", fields.aboutGiven ? fields.about : "MARVOK Self-Extracting", kFieldLimit});
    if (fields.commandGiven) {
        list.push_back({"--run", fields.command, kFieldLimit});
        // In automatic mode the question is never shown, but its field must
        // be there for the command to run at all.
        list.push_back({"--question", fields.questionGiven ? fields.question : fields.command,
                        kShortFieldLimit});
    }
    if (fields.temporary || fields.wait) {
        // Stubs that know no seventh field pass over it.
        list.push_back({"installer mode",
                        fields.temporary && fields.wait ? "temp wait"
                        : fields.temporary              ? "temp"
                                                        : "wait",
                        kFieldLimit});
    }
    text = "@@";
    for (size_t i = 0; i < list.size(); ++i) {
        if (!CheckField(list[i], error))
            return false;
        if (i != 0)
            text += '|';
        text += list[i].value;
    }
    return true;
}
