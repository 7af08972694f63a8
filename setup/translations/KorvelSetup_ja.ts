<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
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
            <translation>インストール ファイルをコピーしています</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>処理中</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>ファイルの進行状況</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>全体の進行状況</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>インストール先の選択</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>このプログラムをどのディレクトリにインストールしますか?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>下に表示されたディレクトリにインストールするには、[次へ] をクリックしてください。</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>別のディレクトリにインストールするには、[参照] をクリックして別のディレクトリを選択してください。</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>インストール先ディレクトリ</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>参照(&amp;B)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>次のディスクが必要です</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>ディスク %1 を挿入してください</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>このディスクのファイルが別の場所 (たとえば別のドライブ) にある場合は、その完全なパスを入力するか、[参照] ボタンをクリックしてパスを選択してください。</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>パス:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>参照(&amp;B)...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>続行</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>セットアップの完了</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>ソフトウェアは正しくインストールされました。アイコンをクリックするとソフトウェアを起動できます。</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>セットアップは完了していません</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>このソフトウェアは正しくインストールされていないため、使用しようとしても正しく動作しません。</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>完了</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>スタート メニューのフォルダの選択</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>セットアップは下のプログラム フォルダにプログラム アイコンを追加します。新しいフォルダ名を入力するか、[既存のフォルダ(&amp;X)] の一覧から選択してください。</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>プログラム フォルダ(&amp;P)</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>既存のフォルダ(&amp;X)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>セットアップはフォルダ %1 に書き込めません。別のフォルダを選択してください。</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>フォルダは / で始まる完全なパスで指定してください。</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>インストールはキャンセルされました。</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>セットアップ ファイルが途中で終わっています。</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>セットアップ ファイルを読み取れませんでした: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>セットアップ ファイルが壊れています。</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>%1 を書き込めませんでした: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>フォルダを作成できませんでした</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>セットアップ ファイル %1 が壊れています。</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>以前のファイルを退避できませんでした</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>ファイルを所定の場所に置けませんでした</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>同じ名前のフォルダがあります</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Windows の再起動</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>いくつかのコンポーネントは使用中だったため、システムにインストールできませんでした。インストールを続けるには、コンピュータを再起動する必要があります。今すぐ再起動しない場合、再起動するまでソフトウェアはおそらく動作しません。</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>はい、Windows を再起動します</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>いいえ、Windows を再起動しません</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>完了</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>セットアップ</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>セットアップ</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>エクストリーム ゲーマーのための卓越したオーディオ性能</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Korvel セットアップ</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Korvel と、そのセットアップがインストールしたすべてを削除しますか?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel を削除しました。</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>次のファイルはインストール後に変更されたため、そのまま残しました:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>インストールの記録が見つからないか、壊れています。</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>インストールの記録は別のフォルダのものです。</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>ようこそ</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>このプログラムはソフトウェアをコンピュータにインストールします。</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>このセットアップを実行する前に、すべての Windows プログラムを終了することを強くお勧めします。プログラムを閉じる必要がある場合は、[キャンセル] をクリックしてセットアップを終了し、プログラムを閉じてください。</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>インストールを続けるには [次へ] をクリックしてください。</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; 戻る</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>次へ &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
    </context>
</TS>
