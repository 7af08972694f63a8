<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="en">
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
            <translation>Đang sao chép các tệp cài đặt</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Đang xử lý</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Tiến độ tệp</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Tiến độ tổng</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Hủy</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Chọn vị trí đích</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Bạn muốn cài đặt chương trình này vào thư mục nào?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Để cài đặt vào thư mục hiển thị bên dưới, hãy bấm Tiếp.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Để cài đặt vào thư mục khác, hãy bấm Duyệt và chọn thư mục khác.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Thư mục đích</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Duyệt</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Trình cài đặt cần đĩa tiếp theo</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Vui lòng đưa đĩa số %1 vào</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Nếu các tệp của đĩa này có ở vị trí khác, chẳng hạn trong ổ đĩa khác, hãy nhập đường dẫn đầy đủ hoặc bấm nút Duyệt để chọn đường dẫn.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Đường dẫn:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Duyệt...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Tiếp tục</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Hủy</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Cài đặt hoàn tất</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Phần mềm đã được cài đặt đúng cách. Bạn có thể khởi động phần mềm bằng cách bấm vào biểu tượng.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Cài đặt chưa hoàn tất</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Phần mềm này chưa được cài đặt đúng cách và sẽ không hoạt động đúng nếu bạn thử sử dụng.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Kết thúc</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Chọn thư mục trong menu Start</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Trình cài đặt sẽ thêm biểu tượng chương trình vào Thư mục chương trình bên dưới. Bạn có thể nhập tên thư mục mới hoặc chọn từ danh sách Thư mục &amp;hiện có.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>Thư mục &amp;chương trình</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>Thư mục &amp;hiện có</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Trình cài đặt không thể ghi vào thư mục %1. Hãy chọn thư mục khác.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Hãy nhập thư mục dưới dạng đường dẫn đầy đủ, bắt đầu bằng /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Việc cài đặt đã bị hủy.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Các tệp cài đặt kết thúc quá sớm.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Không đọc được các tệp cài đặt: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Các tệp cài đặt bị hỏng.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Không ghi được %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>không tạo được thư mục</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Tệp cài đặt %1 bị hỏng.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>không thể để riêng tệp cũ</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>không thể đặt tệp vào chỗ</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>có một thư mục chắn chỗ</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Khởi động lại Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Một số thành phần không cài đặt được vào hệ thống vì chúng đang được sử dụng. Để tiếp tục cài đặt, bạn cần khởi động lại máy tính. Nếu bạn quyết định không khởi động lại bây giờ, phần mềm có thể sẽ không hoạt động cho đến khi bạn khởi động lại.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Có, tôi muốn khởi động lại Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Không, tôi không muốn khởi động lại Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Kết thúc</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Cài đặt</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Cài đặt</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>hiệu năng âm thanh vượt trội cho game thủ cuồng nhiệt</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Cài đặt Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Gỡ bỏ Korvel và mọi thứ trình cài đặt của nó đã cài?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel đã được gỡ bỏ.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Các tệp này đã bị thay đổi sau khi cài đặt và được giữ nguyên:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Bản ghi cài đặt bị thiếu hoặc bị hỏng.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Bản ghi cài đặt thuộc về một thư mục khác.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Chào mừng</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Chương trình này sẽ cài đặt phần mềm lên máy tính của bạn.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Bạn nên thoát tất cả các chương trình Windows trước khi chạy trình cài đặt này. Nếu cần đóng chương trình nào, hãy bấm Hủy để thoát trình cài đặt rồi đóng các chương trình đó.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Bấm Tiếp để tiếp tục cài đặt.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Quay lại</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Tiếp &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Hủy</translation>
        </message>
    </context>
</TS>
