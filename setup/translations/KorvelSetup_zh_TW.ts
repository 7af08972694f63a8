<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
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
            <translation>正在複製安裝檔案</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>正在處理</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>檔案進度</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>整體進度</translation>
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
            <translation>選擇目的地位置</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>您要將此程式安裝到哪個目錄?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>若要安裝到下方顯示的目錄,請按一下「下一步」。</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>若要安裝到其他目錄,請按一下「瀏覽」並選取其他目錄。</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>目的地目錄</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>瀏覽(&amp;B)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>安裝程式需要下一片磁碟</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>請插入第 %1 號磁碟</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>如果此磁碟上的檔案可以在其他位置找到,例如在其他磁碟機中,請輸入其完整路徑,或按一下「瀏覽」按鈕選取路徑。</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>路徑:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>瀏覽(&amp;B)...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>繼續</translation>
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
            <translation>安裝完成</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>軟體已正確安裝。您可以按一下圖示啟動軟體。</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>安裝未完成</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>此軟體未正確安裝,如果您嘗試使用它,它將無法正常運作。</translation>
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
            <translation>選擇開始功能表中的資料夾</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>安裝程式會將程式圖示加入下方列出的程式資料夾。您可以輸入新的資料夾名稱,或從「現有資料夾(&amp;X)」清單中選取。</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>程式資料夾(&amp;P)</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>現有資料夾(&amp;X)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>安裝程式無法寫入資料夾 %1。請選擇其他資料夾。</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>請以 / 開頭的完整路徑指定資料夾。</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>安裝已取消。</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>安裝檔案過早結束。</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>無法讀取安裝檔案:%1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>安裝檔案已損毀。</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>無法寫入 %1:%2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>無法建立資料夾</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>安裝檔案 %1 已損毀。</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>無法將原有檔案移到一旁</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>無法將檔案放到定位</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>有一個同名資料夾擋在那裡</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>重新啟動 Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>由於某些元件正在使用中,無法安裝到您的系統上。若要繼續安裝,您需要重新啟動電腦。如果您決定現在不重新啟動,在重新啟動之前軟體可能無法正常運作。</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>是,我要重新啟動 Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>否,我不要重新啟動 Windows</translation>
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
            <translation>安裝</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>安裝</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>為極限玩家打造的卓越音訊效能</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Korvel 安裝程式</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>移除 Korvel 以及其安裝程式安裝的所有內容?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel 已移除。</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>下列檔案在安裝後已被變更,因此保留未動:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>安裝記錄遺失或已損毀。</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>安裝記錄屬於另一個資料夾。</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>歡迎</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>此程式將在您的電腦上安裝軟體。</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>強烈建議您在執行此安裝程式之前結束所有 Windows 程式。如果需要關閉某些程式,請按一下「取消」結束安裝程式,然後關閉這些程式。</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>按一下「下一步」繼續安裝。</translation>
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
