<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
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
            <translation>설치 파일 복사 중</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>처리 중</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>파일 진행률</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>전체 진행률</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>설치 위치 선택</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>이 프로그램을 어느 디렉터리에 설치하시겠습니까?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>아래에 표시된 디렉터리에 설치하려면 [다음]을 클릭하십시오.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>다른 디렉터리에 설치하려면 [찾아보기]를 클릭하고 다른 디렉터리를 선택하십시오.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>설치 디렉터리</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>찾아보기(&amp;B)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>다음 디스크가 필요합니다</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>%1번 디스크를 넣으십시오</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>이 디스크의 파일이 다른 위치(예: 다른 드라이브)에 있으면 전체 경로를 입력하거나 [찾아보기] 단추를 클릭하여 경로를 선택하십시오.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>경로:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>찾아보기(&amp;B)...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>계속</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>설치 완료</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>소프트웨어가 올바르게 설치되었습니다. 아이콘을 클릭하여 소프트웨어를 시작할 수 있습니다.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>설치 미완료</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>이 소프트웨어는 올바르게 설치되지 않았으며 사용하려고 해도 제대로 작동하지 않습니다.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>마침</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>시작 메뉴의 폴더 선택</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>설치 프로그램이 아래의 프로그램 폴더에 프로그램 아이콘을 추가합니다. 새 폴더 이름을 입력하거나 [기존 폴더(&amp;X)] 목록에서 선택할 수 있습니다.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>프로그램 폴더(&amp;P)</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>기존 폴더(&amp;X)</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>설치 프로그램이 %1 폴더에 쓸 수 없습니다. 다른 폴더를 선택하십시오.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>폴더를 /로 시작하는 전체 경로로 지정하십시오.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>설치가 취소되었습니다.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>설치 파일이 너무 일찍 끝납니다.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>설치 파일을 읽을 수 없습니다: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>설치 파일이 손상되었습니다.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>%1을(를) 쓸 수 없습니다: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>폴더를 만들 수 없습니다</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>설치 파일 %1이(가) 손상되었습니다.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>이전 파일을 옮겨 둘 수 없습니다</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>파일을 제자리에 놓을 수 없습니다</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>같은 이름의 폴더가 있습니다</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Windows 다시 시작</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>일부 구성 요소가 사용 중이어서 시스템에 설치할 수 없었습니다. 설치를 계속하려면 컴퓨터를 다시 시작해야 합니다. 지금 다시 시작하지 않으면 다시 시작할 때까지 소프트웨어가 작동하지 않을 수 있습니다.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>예, Windows를 다시 시작하겠습니다</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>아니요, Windows를 다시 시작하지 않겠습니다</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>마침</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>설치</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>설치</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>익스트림 게이머를 위한 뛰어난 오디오 성능</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Korvel 설치</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Korvel과 설치 프로그램이 설치한 모든 것을 제거하시겠습니까?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel이 제거되었습니다.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>다음 파일은 설치 후 변경되어 그대로 두었습니다:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>설치 기록이 없거나 손상되었습니다.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>설치 기록이 다른 폴더의 것입니다.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>환영합니다</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>이 프로그램은 컴퓨터에 소프트웨어를 설치합니다.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>이 설치 프로그램을 실행하기 전에 모든 Windows 프로그램을 종료할 것을 적극 권장합니다. 프로그램을 닫아야 하는 경우 [취소]를 클릭하여 설치를 끝낸 다음 프로그램을 닫으십시오.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>설치를 계속하려면 [다음]을 클릭하십시오.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; 이전</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>다음 &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
    </context>
</TS>
