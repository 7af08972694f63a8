<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <translation>LTR</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::CopyingDialog</name>
        <message>
            <source>Copying installation files</source>
            <translation>正在复制安装文件</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>正在处理</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>文件进度</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>总进度</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>选择目标位置</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>您要将此程序安装到哪个目录?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>要安装到下面显示的目录,请单击“下一步”。</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>要安装到其他目录,请单击“浏览”并选择其他目录。</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>目标目录</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>浏览(&amp;B)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>安装程序需要下一张磁盘</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>请插入第 %1 号磁盘</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>如果此磁盘上的文件可以在其他位置找到,例如在其他驱动器中,请输入其完整路径,或单击“浏览”按钮选择路径。</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>路径:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>浏览(&amp;B)...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>继续</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>安装完成</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>软件已正确安装。您可以单击图标启动软件。</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>安装未完成</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>此软件未正确安装,如果您尝试使用它,它将无法正常工作。</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>完成</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>选择开始菜单中的文件夹</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>安装程序将把程序图标添加到下面列出的程序文件夹中。您可以键入新的文件夹名称,或从“现有文件夹(&amp;X)”列表中选择。</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>程序文件夹(&amp;P)</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>现有文件夹(&amp;X)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>安装程序无法写入文件夹 %1。请选择其他文件夹。</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>请以 / 开头的完整路径指定文件夹。</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>安装已取消。</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>安装文件过早结束。</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>无法读取安装文件:%1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>安装文件已损坏。</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>无法写入 %1:%2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>无法创建文件夹</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>安装文件 %1 已损坏。</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>无法将原有文件移到一旁</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>无法将文件放到位</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>有一个同名文件夹挡在那里</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>重新启动 Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>由于某些组件正在使用中,无法安装到您的系统上。要继续安装,您需要重新启动计算机。如果您决定现在不重新启动,在重新启动之前软件可能无法正常工作。</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>是,我要重新启动 Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>否,我不想重新启动 Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>完成</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>安装</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>安装</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>为极限玩家打造的卓越音频性能</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Korvel 安装程序</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>删除 Korvel 以及其安装程序安装的所有内容?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel 已删除。</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>以下文件在安装后已被更改,因此保留未动:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>安装记录缺失或已损坏。</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>安装记录属于另一个文件夹。</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>欢迎</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>此程序将在您的计算机上安装软件。</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>强烈建议您在运行此安装程序之前退出所有 Windows 程序。如果需要关闭某些程序,请单击“取消”退出安装程序,然后关闭这些程序。</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>单击“下一步”继续安装。</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; 上一步</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>下一步 &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
</TS>
