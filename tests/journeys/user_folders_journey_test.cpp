// The user's own folders as the program meets them at its start: a newer
// version's label stocks reach a user who ran an older one, the user's own
// sheets kept; a data or settings folder that can keep nothing is named,
// with the cause, before anything is lost.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>

#include "app/command_line.h"
#include "foundation/program_folder.h"
#include "journey_fixture.h"
#include "records/label_stock.h"
#include "records/label_stock_format.h"
#include "support/run_program.h"
#include "support/shell.h"

namespace {

// Sets environment variables for the programs a test starts, and puts the
// old values back.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::pair<const char*, std::string>>& settings)
    {
        for (const auto& [name, value] : settings) {
            kept_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, QByteArray::fromStdString(value));
        }
    }
    ~ScopedEnvironment()
    {
        for (const Kept& kept : kept_) {
            if (kept.set)
                qputenv(kept.name, kept.value);
            else
                qunsetenv(kept.name);
        }
    }

private:
    struct Kept {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Kept> kept_;
};

std::vector<LabelTypeRecord> Sheets(const std::string& bytes)
{
    std::vector<LabelTypeRecord> sheets(bytes.size() / kLabelTypeSize);
    for (size_t i = 0; i < sheets.size(); ++i)
        LabelTypeDecode(reinterpret_cast<const uint8_t*>(bytes.data()) + i * kLabelTypeSize, &sheets[i]);
    return sheets;
}

std::string Bytes(const std::vector<LabelTypeRecord>& sheets)
{
    std::string bytes(sheets.size() * kLabelTypeSize, '\0');
    for (size_t i = 0; i < sheets.size(); ++i)
        LabelTypeEncode(sheets[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * kLabelTypeSize);
    return bytes;
}

class UserFoldersJourney : public JourneyTest {
protected:
    // `tessaline /p` of the sample card into a PDF, with the environment
    // given: the program starts, prints without a window and ends.
    ProgramRun PrintFromTheCommandLine(const std::vector<std::pair<const char*, std::string>>& settings)
    {
        std::vector<std::pair<const char*, std::string>> all = {{"QT_QPA_PLATFORM", "offscreen"},
                                                                {kPrintToPdfVariable, TempFile("sheet.pdf")}};
        all.insert(all.end(), settings.begin(), settings.end());
        ScopedEnvironment environment(all);
#ifdef TESSALINE_PROGRAM_PATH
        return RunProgramFor(TESSALINE_PROGRAM_PATH, {"/p", CopySample("Business Card.lqx")});
#else
        return {};
#endif
    }
};

TEST_F(UserFoldersJourney, ANewerVersionsLabelStockReachesAUserOfAnOlderOneWhoseOwnSheetsStay)
{
#ifndef TESSALINE_PROGRAM_PATH
    GTEST_SKIP() << "the program is not built here";
#endif
    const std::string shipped = ReadFileBytes(std::string(TESSALINE_BINARY_DIR) + "/share/tessaline/Tessaline.dat");
    std::vector<LabelTypeRecord> sheets = Sheets(shipped);
    ASSERT_GT(sheets.size(), 3u);
    const std::string added = LabelTypeName(sheets.back());

    // The older version shipped every sheet but the last; its user added
    // one of his own and changed a shipped one.
    const std::string older = TempFile("older");
    std::filesystem::create_directories(older);
    WriteFileBytes(older + "/Tessaline.dat", Bytes({sheets.begin(), sheets.end() - 1}));
    const std::string folder = TempFile("data") + "/Korrinworks Inc./Tessaline";
    ASSERT_EQ(SeedFolder(older, folder), 0);
    std::vector<LabelTypeRecord> users = Sheets(ReadFileBytes(folder + "/Tessaline.dat"));
    LabelTypeRecord own = users[2];
    LabelTypeSetName(&own, "My own sheet");
    own.topMargin += 7;
    users.push_back(own);
    users[2].leftMargin += 3;
    WriteFileBytes(folder + "/Tessaline.dat", Bytes(users));

    const ProgramRun run = PrintFromTheCommandLine({{"XDG_DATA_HOME", TempFile("data")}});
    EXPECT_TRUE(run.ok) << run.failure;
    const std::vector<LabelTypeRecord> now = Sheets(ReadFileBytes(folder + "/Tessaline.dat"));
    ASSERT_EQ(now.size(), users.size() + 1);
    for (size_t i = 0; i < users.size(); ++i)
        EXPECT_TRUE(LabelTypeSame(now[i], users[i])) << LabelTypeName(users[i]);
    EXPECT_EQ(LabelTypeName(now.back()), added);
    EXPECT_TRUE(LabelTypeSame(now.back(), sheets.back()));

    // The next start finds nothing new: the user may now remove it.
    users.push_back(now.back());
    users.erase(users.begin() + 2);
    WriteFileBytes(folder + "/Tessaline.dat", Bytes(users));
    EXPECT_TRUE(PrintFromTheCommandLine({{"XDG_DATA_HOME", TempFile("data")}}).ok);
    EXPECT_EQ(Sheets(ReadFileBytes(folder + "/Tessaline.dat")).size(), users.size());
}

TEST_F(UserFoldersJourney, DataAndSettingsFoldersThatAreFilesAreNamedWithTheCause)
{
#ifndef TESSALINE_PROGRAM_PATH
    GTEST_SKIP() << "the program is not built here";
#endif
    const std::string data = TempFile("data-file");
    const std::string config = TempFile("config-file");
    WriteFileBytes(data, "a file");
    WriteFileBytes(config, "a file");
    const ProgramRun run = PrintFromTheCommandLine({{"XDG_DATA_HOME", data}, {"XDG_CONFIG_HOME", config}});
    EXPECT_NE(run.errors.find("Tessaline can't keep its files in " + data + "/Korrinworks Inc./Tessaline: " + data +
                              " is not a folder.\nLabel stocks, templates and pictures added now will not be kept."),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("Tessaline can't keep its settings in " + config + "/Korrinworks Inc.: " + config +
                              " is not a folder.\nSettings changed now will not be kept."),
              std::string::npos)
        << run.errors;
    // The wizard's files, which can't be made there either, add nothing.
    EXPECT_EQ(run.errors.find("Wizard file creation error"), std::string::npos) << run.errors;

    // Folders that can keep them: not a word.
    const ProgramRun sound = PrintFromTheCommandLine({{"XDG_DATA_HOME", TempFile("data")}});
    EXPECT_EQ(sound.errors.find("can't keep"), std::string::npos) << sound.errors;
}

}  // namespace
