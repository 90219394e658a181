// The program's own message texts, as the string table must hold them (UTF-8
// here; harness::Gbk gives the bytes code page 936 delivers). 5112, the home
// page, is left out: its address is not a fixed text.
#ifndef VEXLOR_TESTS_HARNESS_BUILT_IN_MESSAGES_H
#define VEXLOR_TESTS_HARNESS_BUILT_IN_MESSAGES_H

#include "resources/resource_ids.h"

namespace harness {

struct BuiltInMessage {
    int id;
    const char* utf8;
};

inline constexpr BuiltInMessage kBuiltInMessages[] = {
    {MSG_DISPLAY_NAME, "Vexlor 压缩文件管理器"},
    {MSG_HELP_TITLE, "Vexlor 中文帮助"},
    {MSG_MANUAL_TITLE, "控制台 VXA 中文手册"},
    {MSG_UNINSTALL_CAPTION, "卸载 Vexlor"},
    {MSG_UNINSTALL_DONE, "卸载已完成"},
    {MSG_DELETE_BY_HAND, "你应该手动删除 %s"},
    {MSG_CONFIRM_UNINSTALL, "确实要卸载 Vexlor 吗?"},
    {MSG_LIST_NOT_OPENED, "无法打开列表文件 %s"},
    {MSG_ARCHIVE_TYPE, "Vexlor 压缩文件"},
    {MSG_ZIP_ARCHIVE_TYPE, "Vexlor ZIP 压缩文件"},
    {MSG_RECOVERY_VOLUME_TYPE, "VXA 恢复卷"},
    {MSG_SHORTCUT_DESCRIPTION, "处理 VXA\u3001ZIP 和其他压缩格式"},
    {MSG_RESTART_NEEDED, "你需要重新启动 Windows 来完全卸载 Vexlor\u3002"},
    {MSG_HELP_TEXT,
     "用法：uninstall.exe [开关]\n（无开关）\t卸载 "
     "Vexlor\n/setup\t选择关联的文件类型和快捷方式\n/s\t静默运行，不提问\n/"
     "log[=路径]\t记录每项更改（默认为 Windows 临时文件夹中的“Vexlor "
     "uninstall.log”）\n/wait、/warning\t供清理脚本使用\n/? 或 "
     "/help\t显示本说明\n\n卸载的退出代码：\n0\t已完成\n3010\t重新启动 Windows "
     "后完成\n1602\t用户取消了卸载\n1603\t卸载失败，或有文件未能删除\n1618\t另一个 Vexlor "
     "的安装或卸载正在运行"},
    {MSG_UNINSTALL_UNFINISHED,
     "卸载没有完成：无法启动清理脚本。程序 %s "
     "和它所在的文件夹仍然存在，再次运行该程序即可完成卸载。"},
    {MSG_ALREADY_RUNNING, "另一个 Vexlor 的安装或卸载正在运行。请等它结束后再试。"},
    {MSG_START_BY_HAND, "无法替你打开 %s，请自己打开它。"},
    {MSG_UNINSTALL_REMOVED, "Vexlor 已经成功地从你的计算机中删除。"},
    {MSG_FOLDER_KEPT,
     "Vexlor 已经删除，但安装文件夹 %s 仍然保留：其中有不是由 Vexlor 安装的文件。"},
};

}  // namespace harness

#endif
